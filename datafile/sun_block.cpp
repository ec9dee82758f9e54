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

// The row of day d (noon UT): its day number at 0h UT and the eleven times.
DayEvents FillSunRow(const GenerationSettings& s, DayNumber d,
                     std::array<double, SunTableColumns>& row,
                     std::array<bool, SunTableColumns>& happens) {
  const Observer observer = MakeObserver(d, s.Place);
  const DayEvents events = ComputeSettledDayEvents(d, Sun, observer, s.ZoneHours);
  row[0] = d - 0.5;
  for (int j = 1; j < SunTableColumns; ++j) {
    const SunColumnTime t = SunColumnOf(events, j);
    row[j] = t.Hours;
    happens[j] = t.Outcome == RiseSetOutcome::Settled;
  }
  return events;
}

// The largest difference of sunrise, sunset and their midpoint, and of the
// twilight times, into the figures.
void AddDifferences(SunBlockFit& figures, const std::array<double, SunTableColumns>& differences) {
  for (int j = 1; j < SunTableColumns; ++j) {
    double& group =
        IsRiseSetColumn(j) ? figures.RiseSetDifferenceMinutes : figures.TwilightDifferenceMinutes;
    group = std::max(group, differences[j]);
  }
}

}  // namespace

SunTableJob::SunTableJob(const GenerationSettings& settings, WorkTeam& team)
    : settings_(settings), first_(DayNumberAtNoon(1, 3, 2000)) {
  rows_ = team.Add(SunTableRows, 6, [this](std::size_t i) {
    FillSunRow(settings_, first_ + static_cast<double>(i), table_[i], happens_[i]);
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

SunYearTable ReferenceSunYear(const GenerationSettings& settings, int marchYear) {
  SunYearTable year;
  year.Year = marchYear;
  const DayNumber first = DayNumberAtNoon(1, 3, marchYear);
  double transit = 0;
  for (int i = 0; i < SunTableRows; ++i) {
    auto& row = year.Table[i];
    const DayEvents events = FillSunRow(settings, first + i, row, year.Happens[i]);
    row[0] = SunFirstDayNumber + i;
    // The transit halfway between a rise and a set of the day; a day with
    // neither (polar night) keeps the day before's.
    if (i == 0) transit = events.Transit;
    for (std::size_t e = 0; e + 1 < events.Events.size(); e += 2) {
      if (events.Events[e].Outcome == RiseSetOutcome::Settled &&
          events.Events[e + 1].Outcome == RiseSetOutcome::Settled) {
        transit = 0.5 * (events.Events[e].Time + events.Events[e + 1].Time);
        break;
      }
    }
    // A depth the Sun does not reach continues as its lowest point, one it
    // does not leave as its highest; the midpoint then follows the transit.
    for (int j = 1; j < SunTableColumns; ++j) {
      if (year.Happens[i][j]) continue;
      const bool above =
          j != MidpointColumn && SunColumnOf(events, j).Outcome == RiseSetOutcome::AlwaysAbove;
      row[j] = transit + (!above ? 0 : j < MidpointColumn ? -12 : 12);
    }
  }
  return year;
}

SunBlockFit WriteSunBlock(DataFile& file, const GenerationSettings& settings, unsigned threads) {
  SunEventDays happens{};
  const SunTable table = BuildSunTable(settings, threads, &happens);
  return WriteSunBlock(file, table, happens);
}

void WriteSunPieces(DataFile& file, const SegmentTable& pieces) {
  file.WriteLine(HeaderLine(BlockKind::Sun, pieces.SegmentCount));
  std::string line;
  for (int r = 0; r <= pieces.SegmentCount; ++r) {
    line.clear();
    for (int j = r == 0 ? 1 : 0; j < SunTableColumns; ++j) AppendEncoded(line, pieces.Rows[r][j]);
    line.push_back(LineTerminator);
    file.WriteLine(line);
  }
}

SunBlockFit WriteSunBlock(DataFile& file, const SunTable& table, const SunEventDays& happens) {
  SegmentFitter fitter(table);
  SegmentTable fit;
  int n = 1;
  for (;; ++n) {
    fit = fitter.Fit(0, SunTableRows - 1, n / 60.0);
    if (fit.SegmentCount <= SunMaxSegments) break;
  }
  WriteSunPieces(file, fit);
  SunBlockFit figures{n, fit.SegmentCount, 0, 0};
  AddDifferences(figures, PieceDifferences(table, happens, fit));
  return figures;
}

SunBlockFit WriteBestSunBlock(DataFile& file, const std::vector<SunYearTable>& years,
                              unsigned threads) {
  const SegmentTable pieces = FitSunPieces(years, threads);
  WriteSunPieces(file, pieces);
  SunBlockFit figures{0, pieces.SegmentCount, 0, 0};
  AddDifferences(figures, ReadDifferences(pieces, years));
  const auto [first, last] = std::minmax_element(
      years.begin(), years.end(), [](const auto& a, const auto& b) { return a.Year < b.Year; });
  figures.FirstYear = first->Year;
  figures.LastYear = last->Year;
  return figures;
}

}  // namespace tavren
