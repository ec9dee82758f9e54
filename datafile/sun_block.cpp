#include "datafile/sun_block.h"

#include <cmath>
#include <exception>
#include <string>

#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"
#include "datafile/parallel.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "sun";

}  // namespace

SunTableJob::SunTableJob(const GenerationSettings& settings, WorkTeam& team)
    : settings_(settings), first_(DayNumberAtNoon(1, 3, 2000)) {
  // About 8 us a row: a thread pays from a few rows on.
  rows_ = team.Add(SunTableRows, 8, [this](std::size_t i) {
    const GenerationSettings& s = settings_;
    const DayNumber d = first_ + static_cast<double>(i);
    const Observer observer = MakeObserver(d, s.LatitudeDegrees, s.LatitudeMinutes,
                                           s.LongitudeDegrees, s.LongitudeMinutes);
    const DayEvents events = ComputeDayEvents(d, Sun, observer, s.ZoneHours);
    auto& row = table_[i];
    row[0] = d - 0.5;
    for (int j = 1; j < SunTableColumns; ++j) {
      if (j == MidpointColumn) continue;
      const RiseSetEvent& e = events.Events[EventOfColumn[j]];
      if (e.Outcome == RiseSetOutcome::NotSettled) {
        ThrowBlockError(Block, d, EventName(EventOfColumn[j]),
                        "the iteration did not settle, so the day has no time to write");
      }
      row[j] = e.Time;
    }
    row[MidpointColumn] = 0.5 * (row[5] + row[7]);
  });
}

SunTable SunTableJob::Table() {
  // The first failing row in order, as a row-by-row loop would stop at.
  for (const std::exception_ptr& error : rows_.Wait()) {
    if (error) std::rethrow_exception(error);
  }
  return table_;
}

SunTable BuildSunTable(const GenerationSettings& settings, unsigned threads) {
  WorkTeam team(threads);
  SunTableJob job(settings, team);
  return job.Table();
}

void WriteSunBlock(DataFile& file, const GenerationSettings& settings, unsigned threads) {
  WriteSunBlock(file, BuildSunTable(settings, threads));
}

void WriteSunBlock(DataFile& file, const SunTable& table) {
  SegmentTable fit;
  for (int n = 1;; ++n) {
    fit = FitSegments(table, 0, SunTableRows - 1, n / 60.0);
    if (fit.SegmentCount <= SunMaxSegments) break;
  }
  file.WriteText(SunHeaderName);
  file.WriteText(SunHeaderFields);
  file.WriteLine(";" + std::to_string(fit.SegmentCount) + LineTerminator);
  std::string line;
  for (int r = 0; r <= fit.SegmentCount; ++r) {
    line.clear();
    for (int j = r == 0 ? 1 : 0; j < SunTableColumns; ++j) AppendEncoded(line, fit.Rows[r][j]);
    line.push_back(LineTerminator);
    file.WriteLine(line);
  }
}

}  // namespace tavren
