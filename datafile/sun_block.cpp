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

SunTable BuildSunTable(const GenerationSettings& s, unsigned threads, SunEventDays* happens) {
  SunTable table{};
  const DayNumber first = DayNumberAtNoon(1, 3, 2000);
  // About 8 us a row: a thread pays from a few rows on.
  const auto errors = ParallelFor(SunTableRows, threads, 8, [&](std::size_t i) {
    const DayNumber d = first + static_cast<double>(i);
    const Observer observer = MakeObserver(d, s.LatitudeDegrees, s.LatitudeMinutes,
                                           s.LongitudeDegrees, s.LongitudeMinutes);
    const DayEvents events = ComputeDayEvents(d, Sun, observer, s.ZoneHours);
    auto& row = table[i];
    row[0] = d - 0.5;
    for (int j = 1; j < SunTableColumns; ++j) {
      if (j == MidpointColumn) continue;
      const RiseSetEvent& e = events.Events[EventOfColumn[j]];
      if (e.Outcome == RiseSetOutcome::NotSettled) {
        ThrowBlockError(Block, d, EventName(EventOfColumn[j]),
                        "the iteration did not settle, so the day has no time to write");
      }
      row[j] = e.Time;
      if (happens) (*happens)[i][j] = e.Outcome == RiseSetOutcome::Settled;
    }
    row[MidpointColumn] = 0.5 * (row[5] + row[7]);
    if (happens) (*happens)[i][MidpointColumn] = (*happens)[i][5] && (*happens)[i][7];
  });
  // The first failing row in order, as a row-by-row loop would stop at.
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  return table;
}

SunBlockFit WriteSunBlock(DataFile& file, const GenerationSettings& settings, unsigned threads) {
  SunEventDays happens{};
  const SunTable table = BuildSunTable(settings, threads, &happens);
  SegmentTable fit;
  int n = 1;
  for (;; ++n) {
    fit = FitSegments(table, 0, SunTableRows - 1, n / 60.0);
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
