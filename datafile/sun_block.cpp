#include "datafile/sun_block.h"

#include <algorithm>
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
  rows_ = team.Add(SunTableRows, 6, [this](std::size_t i) {
    const GenerationSettings& s = settings_;
    const DayNumber d = first_ + static_cast<double>(i);
    const Observer observer = MakeObserver(d, s.LatitudeDegrees, s.LatitudeMinutes,
                                           s.LongitudeDegrees, s.LongitudeMinutes);
    const DayEvents events = ComputeDayEvents(d, Sun, observer, s.ZoneHours);
    auto& row = table_[i];
    auto& happens = happens_[i];
    row[0] = d - 0.5;
    for (int j = 1; j < SunTableColumns; ++j) {
      if (j == MidpointColumn) continue;
      const RiseSetEvent& e = events.Events[EventOfColumn[j]];
      if (e.Outcome == RiseSetOutcome::NotSettled) {
        ThrowBlockError(Block, d, EventName(EventOfColumn[j]),
                        "the iteration did not settle, so the day has no time to write");
      }
      row[j] = e.Time;
      happens[j] = e.Outcome == RiseSetOutcome::Settled;
    }
    row[MidpointColumn] = 0.5 * (row[5] + row[7]);
    happens[MidpointColumn] = happens[5] && happens[7];
  });
}

const SunTable& SunTableJob::Table() {
  // The first failing row in order, as a row-by-row loop would stop at.
  for (const std::exception_ptr& error : rows_.Wait()) {
    if (error) std::rethrow_exception(error);
  }
  return table_;
}

const SunEventDays& SunTableJob::Happens() { return happens_; }

SunTable BuildSunTable(const GenerationSettings& settings, unsigned threads,
                       SunEventDays* happens) {
  WorkTeam team(threads);
  SunTableJob job(settings, team);
  const SunTable table = job.Table();
  if (happens) *happens = job.Happens();
  return table;
}

SunBlockFit WriteSunBlock(DataFile& file, const GenerationSettings& settings, unsigned threads) {
  SunEventDays happens{};
  const SunTable table = BuildSunTable(settings, threads, &happens);
  return WriteSunBlock(file, table, happens);
}

SunBlockFit WriteSunBlock(DataFile& file, const SunTable& table, const SunEventDays& happens) {
  SegmentFitter fitter(table);
  SegmentTable fit;
  int n = 1;
  for (;; ++n) {
    fit = fitter.Fit(0, SunTableRows - 1, n / 60.0);
    if (fit.SegmentCount <= SunMaxSegments) break;
  }
  file.WriteLine(HeaderLine(BlockKind::Sun, fit.SegmentCount));
  std::string line;
  for (int r = 0; r <= fit.SegmentCount; ++r) {
    line.clear();
    for (int j = r == 0 ? 1 : 0; j < SunTableColumns; ++j) AppendEncoded(line, fit.Rows[r][j]);
    line.push_back(LineTerminator);
    file.WriteLine(line);
  }
  SunBlockFit figures{n, fit.SegmentCount, 0, 0};
  const auto differences = PieceDifferences(table, happens, fit);
  for (int j = 1; j < SunTableColumns; ++j) {
    double& group =
        j >= 5 && j <= 7 ? figures.RiseSetDifferenceMinutes : figures.TwilightDifferenceMinutes;
    group = std::max(group, differences[j]);
  }
  return figures;
}

}  // namespace tavren
