/*
 * Builds tables of the Sun's daily times, one per March year, and writes them as straight pieces.
 * A job fills the rows in parallel, and Years waits for them before anything is fitted. Write then
 * takes one of two routes: a source tied to the year 2000 has its single table fitted with a
 * rising tolerance, others have all their years fitted together. Both routes end in WriteSunPieces
 * and report the largest differences, kept apart for rise and set and for twilight.
 */
#include "datafile/sun_block.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/internal/block_jobs.h"
#include "datafile/layout.h"
#include "datafile/reference_source.h"
#include "datafile/sun_columns.h"
#include "parallel/work_team.h"

namespace tavren {

using namespace std::chrono;

namespace {

// The largest difference of sunrise, sunset and their midpoint, and of the
// twilight times, into the figures.
void AddDifferences(SunBlockFit& figures, const std::array<double, SunTableColumns>& differences) {
  for (int j = 1; j < SunTableColumns; ++j) {
    double& group =
        IsRiseSetColumn(j) ? figures.RiseSetDifferenceMinutes : figures.TwilightDifferenceMinutes;
    group = std::max(group, differences[j]);
  }
}

// Row i of the year's table from the source's day i days after 1 March.
DayEvents FillRow(const DaySource& source, SunYearTable& year, int i) {
  // Adding days through sys_days lets the calendar settle leap years: row 365 of the year 2003 is
  // 29 February 2004, row 365 of the year 2000 is 1 March 2001.
  const DayEvents events = source.Sun(
      year_month_day{sys_days{year_month_day{std::chrono::year{year.Year} / March / 1}} + days{i}});
  FillSunRow(events, i, year.Table[i], year.Happens[i]);
  return events;
}

}  // namespace

void FillSunRow(const DayEvents& events, int row, std::array<double, SunTableColumns>& cells,
                std::array<bool, SunTableColumns>& happens) {
  // The day number depends on the row alone, so tables of different years share the same column 0.
  cells[0] = SunFirstDayNumber + row;
  for (int j = 1; j < SunTableColumns; ++j) {
    const SunColumnTime t = SunColumnOf(events, j);
    cells[j] = t.Hours;
    happens[j] = t.Outcome == RiseSetOutcome::Settled;
  }
}

std::vector<int> SunBlockYears(const GenerationSettings& s) {
  const auto marchYear = [](year_month_day date) {
    const int y = static_cast<int>(date.year());
    // January and February belong to the March year before: 15 February 2024 to 10 March 2025
    // gives 2023, 2024 and 2025.
    return date.month() < March ? y - 1 : y;
  };
  const sys_days a{s.StartDate}, b{s.EndDate};
  std::vector<int> years;
  // Ordering the dates first makes a reversed range give the same years, and the list always holds
  // at least one.
  for (int y = marchYear(year_month_day{std::min(a, b)});
       y <= marchYear(year_month_day{std::max(a, b)}); ++y) {
    years.push_back(y);
  }
  return years;
}

SunYearTable SunYearOf(const DaySource& source, int marchYear) {
  SunYearTable year;
  year.Year = marchYear;
  for (int i = 0; i < SunTableRows; ++i) FillRow(source, year, i);
  return year;
}

SunBlockJob::SunBlockJob(const GenerationSettings& settings, const DaySource& source,
                         WorkTeam& team)
    : kind_(source.SunDays()) {
  if (kind_ == SunBlockDays::OfTheYear2000) {
    years_.push_back(SunYearTable{2000, {}, {}});
  } else {
    for (const int y : SunBlockYears(settings)) years_.push_back(SunYearTable{y, {}, {}});
  }
  // years_ must be complete before this call, since the tasks index into it from other threads.
  // Each task writes just its own row: n = 400 is row 33 of the second year, 3 April.
  rows_ = team.Add(years_.size() * SunTableRows, 6, [this, &source](std::size_t n) {
    FillRow(source, years_[n / SunTableRows], static_cast<int>(n % SunTableRows));
  });
}

const std::vector<SunYearTable>& SunBlockJob::Years() {
  // The first failing row in order, as a row-by-row loop would stop at.
  for (const std::exception_ptr& error : rows_.Wait()) {
    if (error) std::rethrow_exception(error);
  }
  return years_;
}

SunBlockFit SunBlockJob::Write(DataFile& file, WorkTeam& team) {
  const std::vector<SunYearTable>& years = Years();
  if (kind_ == SunBlockDays::OfTheYear2000) {
    return WriteSunBlock(file, years.front().Table, years.front().Happens);
  }
  return WriteBestSunBlock(file, years, team);
}

SunTable BuildSunTable(const GenerationSettings& settings, unsigned threads,
                       SunEventDays* happens) {
  const ReferenceDaySource source(settings.Place, settings.ZoneHours);
  WorkTeam team(RunThreads(threads));
  SunBlockJob job(settings, source, team);
  const SunYearTable& year = job.Years().front();
  if (happens) *happens = year.Happens;
  // Returned as a copy, because `year` refers into the job, which ends with this function.
  return year.Table;
}

SunYearTable ReferenceSunYear(const GenerationSettings& settings, int marchYear) {
  const ReferenceDaySource source(settings.Place, settings.ZoneHours);
  SunYearTable year;
  year.Year = marchYear;
  double transit = 0;
  // Rows must be filled in order, as the transit carries over from one day to the next.
  for (int i = 0; i < SunTableRows; ++i) {
    auto& row = year.Table[i];
    const DayEvents events = FillRow(source, year, i);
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
      // The midpoint is excluded because it would otherwise take the evening shift of +12 hours;
      // it has to stay at the transit.
      const bool above =
          j != MidpointColumn && SunColumnOf(events, j).Outcome == RiseSetOutcome::AlwaysAbove;
      // With a transit of 12.2, a depth that is not reached gives 12.2 morning and evening, while
      // one the Sun stays above gives 0.2 in the morning and 24.2 in the evening.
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
    // Row 0 holds starting times and has no length, so its line leaves out column 0; every later
    // line begins with the piece's length in days.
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
    // The tolerance is in hours, so n counts minutes: n = 3 allows 0.05 hours. Going up from 1
    // finds the first whole minute that suffices, and sharing one fitter lets each attempt reuse
    // deviations already measured.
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
  WorkTeam team(RunThreads(threads));
  return WriteBestSunBlock(file, years, team);
}

SunBlockFit WriteBestSunBlock(DataFile& file, const std::vector<SunYearTable>& years,
                              WorkTeam& team) {
  const SegmentTable pieces = FitSunPieces(years, team);
  WriteSunPieces(file, pieces);
  SunBlockFit figures{0, pieces.SegmentCount, 0, 0};
  AddDifferences(figures, ReadDifferences(pieces, years));
  // Looks for the earliest and latest year instead of relying on the order of `years`, which must
  // not be empty because both results are dereferenced.
  const auto [first, last] = std::minmax_element(
      years.begin(), years.end(), [](const auto& a, const auto& b) { return a.Year < b.Year; });
  figures.FirstYear = first->Year;
  figures.LastYear = last->Year;
  return figures;
}

}  // namespace tavren
