/*
 * Computes the values of the precise method's data file and hands them to the block writers.
 * WritePreciseDataFile runs the whole: it builds one sky first, since the Sun tables and the Moon
 * lines read it, queues the sign and Moon jobs on a team of threads, and writes the blocks in
 * order meanwhile. The solstice fields and the signs do not use that sky but search for the Sun's
 * longitude themselves. SunBlockYears sets both the range of the sky and the years of the tables,
 * so the two must be changed together.
 */
#include "app/precise_blocks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "app/generation.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/dst_block.h"
#include "datafile/layout.h"
#include "datafile/parallel.h"
#include "datafile/solstice.h"
#include "datafile/start_block.h"
#include "datafile/sun_block.h"

namespace tavren {

namespace {

using namespace std::chrono;

// Days a Moon line may look beyond the range for a rise after its last day
// or a set before its first.
constexpr int MoonLookAhead = 3;

// The sum is made in days, so month and year ends carry over: 28 February 2025 plus 1 is 1 March.
year_month_day Plus(year_month_day date, int n) { return year_month_day{sys_days{date} + days{n}}; }

// The settings' first and last dates, in order.
std::pair<sys_days, sys_days> DateSpan(const GenerationSettings& s) {
  const sys_days a{s.StartDate}, b{s.EndDate};
  return {std::min(a, b), std::max(a, b)};
}

// The year that began on the last 1 March: 15 February 2025 belongs to 2024, 1 March 2025 to 2025.
// A leap day thus comes at a year's end.
int MarchYear(year_month_day date) {
  const int y = static_cast<int>(date.year());
  return date.month() < March ? y - 1 : y;
}

}  // namespace

precise::Location PreciseLocation(const GenerationSettings& s) {
  return {s.Place.LatitudeDegrees(), s.Place.LongitudeDegrees()};
}

// DateSpan puts the dates in order, so the list has at least one year, which PreciseSky needs for
// front() and back(). January to April 2025 gives 2024 and 2025.
std::vector<int> SunBlockYears(const GenerationSettings& s) {
  const auto [first, last] = DateSpan(s);
  std::vector<int> years;
  for (int y = MarchYear(year_month_day{first}); y <= MarchYear(year_month_day{last}); ++y) {
    years.push_back(y);
  }
  return years;
}

precise::Sky PreciseSky(const GenerationSettings& s, const precise::ParallelWork& parallel) {
  const std::vector<int> years = SunBlockYears(s);
  const auto [first, last] = DateSpan(s);
  // One day more than the look-ahead on each side, four in all, because local days do not begin
  // with the days of universal time.
  const DayNumber moonFrom = DayNumberOfDate(year_month_day{first}) - MoonLookAhead - 1;
  const DayNumber moonTo = DayNumberOfDate(year_month_day{last}) + MoonLookAhead + 1;
  // For the years 2024 and 2025 the Sun is held from 29 February 2024 to 4 March 2026, a little
  // more than the March years themselves.
  const DayNumber sunFrom = DayNumberOfDate(year{years.front()} / March / 1) - 1;
  const DayNumber sunTo = DayNumberOfDate(year{years.back() + 1} / March / 3) + 1;
  if (!s.WantMoonTimes) return precise::Sky(sunFrom, sunTo, precise::SkyBodies::Sun, parallel);
  return precise::Sky(sunFrom, sunTo, moonFrom, moonTo, parallel);
}

std::vector<SunYearTable> PreciseSunYears(const GenerationSettings& s, const precise::Sky& sky,
                                          const precise::ParallelWork& parallel) {
  const precise::Location place = PreciseLocation(s);
  std::vector<SunYearTable> years;
  for (const int y : SunBlockYears(s)) years.push_back(SunYearTable{y, {}, {}});
  // Numbers the rows of all years in one sequence: the quotient gives the year, the remainder the
  // row. A call writes to its own row alone, so calls can run at the same time, provided `years`
  // no longer grows.
  const auto row = [&](std::size_t n) {
    SunYearTable& year = years[n / SunTableRows];
    const int i = static_cast<int>(n % SunTableRows);
    const DayEvents events = precise::SunDayEvents(
        sky, Plus(std::chrono::year{year.Year} / March / 1, i), place, s.ZoneHours);
    auto& cells = year.Table[i];
    auto& happens = year.Happens[i];
    cells[0] = SunFirstDayNumber + i;
    for (int j = 1; j < SunTableColumns; ++j) {
      if (j == MidpointColumn) continue;
      const RiseSetEvent& e = events.Events[EventOfColumn[j]];
      cells[j] = e.Time;
      // The time is stored even when the depth is not reached; this flag alone tells the two cases
      // apart.
      happens[j] = e.Outcome == RiseSetOutcome::Settled;
    }
    // The midpoint is no event of its own but the mean of columns 5 and 7, so it can be filled
    // only after the loop: 6.5 and 18.1 give 12.3. It counts as happening when both do.
    cells[MidpointColumn] = 0.5 * (cells[5] + cells[7]);
    happens[MidpointColumn] = happens[5] && happens[7];
  };
  const std::size_t count = years.size() * SunTableRows;
  if (parallel) {
    parallel(count, row);
  } else {
    for (std::size_t n = 0; n < count; ++n) row(n);
  }
  return years;
}

std::string PreciseSolsticeFields(const GenerationSettings& s) {
  const precise::Location place = PreciseLocation(s);
  Int16 minutes[2][2] = {};
  const double longitudes[2] = {270, 90};
  const year_month_day searchFrom[2] = {2000y / December / 1, 2000y / June / 1};
  for (int k = 0; k < 2; ++k) {
    // The Sun's longitude is 270° at the December solstice and 90° at the June one. Each search
    // starts about three weeks earlier.
    const DayNumber moment =
        precise::SunLongitudeMoment(longitudes[k], DayNumberOfDate(searchFrom[k]));
    // The zone can change the date: the June solstice of 2000 fell at about 01:48 UT on the 21st,
    // which in zone -5 is still the 20th.
    const year_month_day date =
        DateOfDay(static_cast<int>(std::floor(moment + s.ZoneHours / 24.0)));
    const DayNumber d = DayNumberOfDate(date);
    const precise::Sky sky(d - 1, d + 2, precise::SkyBodies::Sun);
    const DayEvents events = precise::SunDayEvents(sky, date, place, s.ZoneHours);
    for (const int index : {2, 3}) {
      minutes[k][index - 2] =
          FileValue(60 * events.Events[index].Time, "start", d, EventName(index));
    }
  }
  return SolsticeFields(minutes[0][0], minutes[0][1], minutes[1][0], minutes[1][1]);
}

// Taking the whole day makes the result independent of the fraction in `start`.
SignsBlockJob::SearchEnd PreciseSignSearch(DayNumber start, double target) {
  return {precise::SunLongitudeMoment(target, std::floor(start)), false};
}

MoonHours PreciseMoonLine(const GenerationSettings& s, const precise::Sky& sky,
                          year_month_day date) {
  const precise::MoonLine line = precise::MoonLineOf(sky, date, PreciseLocation(s), s.ZoneHours);
  // The line's whole minutes keep an event on its side of midnight: a rise or
  // set in the day's last half minute would round to 24:00, which the device
  // reads as the next day's, and a set in the half minute before the day to
  // 00:00, which it reads as the day's own.
  constexpr double LastMinute = 1439.0 / 60, MinuteBefore = -1.0 / 60;
  // For example 23.995, which is 23:59:42, becomes 23:59, and -0.005, 18 seconds before midnight,
  // becomes -1/60, the last minute of the day before. Other times pass unchanged.
  const auto onItsSide = [](double t) {
    if (t > LastMinute && t < 24) return LastMinute;
    if (t > MinuteBefore && t < 0) return MinuteBefore;
    return t;
  };
  return {onItsSide(line.Rise.Time), onItsSide(line.Set.Time)};
}

GenerationResult WritePreciseDataFile(DataFile& file, const GenerationSettings& settings,
                                      unsigned threads) {
  WorkTeam team(threads);
  // Waits for all the work, then throws the first error on the calling thread, so a caller never
  // goes on with a half-filled result.
  const precise::ParallelWork parallel = [&team](std::size_t count,
                                                 const std::function<void(std::size_t)>& work) {
    WorkTeam::JobHandle job = team.Add(count, 4, work);
    for (const std::exception_ptr& error : job.Wait()) {
      if (error) std::rethrow_exception(error);
    }
  };
  const precise::Sky sky = PreciseSky(settings, parallel);
  std::optional<SignsBlockJob> signs;
  if (settings.WantSigns) signs.emplace(settings, team, PreciseSignSearch);
  // The job calls back into `sky` and `settings` from the team's threads, so both must outlive it;
  // `sky` is declared before the jobs for that reason.
  MoonBlockJob moon(settings, settings.WantMoonTimes, team,
                    [&](year_month_day date) { return PreciseMoonLine(settings, sky, date); });

  GenerationResult result;
  WriteStartBlock(file, settings, PreciseSolsticeFields(settings));
  if (settings.WantSunData) {
    result.Sun = WriteBestSunBlock(file, PreciseSunYears(settings, sky, parallel), threads);
  }
  if (settings.WantDaylightSaving) WriteDstBlock(file, settings);
  if (signs) signs->Write(file, {});
  moon.Write(file);
  result.Warnings = RunWarnings(settings, result.Sun);
  return result;
}

}  // namespace tavren
