// Day numbers and Julian Days: the time base of every computation.
//
// A DayNumber counts days from 2000 January 0.0 UT (1999 December 31, 0h UT,
// Julian Day 2451543.5); its fraction is the time of day from midnight UT.
// Civil fields are signed 16-bit; the year before 1 is 0. The calendar flag
// `gregorian` is non-zero for the Gregorian calendar and zero for the Julian
// one; there is no automatic change-over in 1582.
//
// Nothing is validated: days, months, hours and fractions outside their usual
// ranges are carried through the linear formulas (day 0 is the last day of the
// month before, months 13 and 14 are January and February of the next year).
// Dates are served from 1 March of the year -4800 on. A 16-bit step that
// overflows throws std::overflow_error.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "calendar/numbers.h"

namespace tavren {

using DayNumber = double;

inline constexpr double DayNumberEpoch = 2451543.5;       // JD of 2000 January 0.0 UT
inline constexpr double ModifiedJulianEpoch = 2400000.5;  // JD of MJD 0

inline constexpr Int16 Gregorian = -1;  // the flag every caller in the system passes
inline constexpr Int16 Julian = 0;

inline constexpr int MinutesPerDay = 1440;

// A count of minutes as whole days, rounded down, and the minute of the day
// (0..1439): -1 is 23:59 of the day before, -1441 23:59 two days before.
struct DaysAndMinute {
  std::int64_t Days = 0;
  int Minute = 0;
};

constexpr DaysAndMinute SplitDays(std::int64_t minutes) {
  const std::int64_t days = minutes / MinutesPerDay - (minutes % MinutesPerDay < 0 ? 1 : 0);
  return {days, static_cast<int>(minutes - days * MinutesPerDay)};
}

// Julian Day of the date plus `dayFraction` of a day from its midnight
// (0.5 is noon UT). Years above 27967 overflow the 16-bit year + 4800 step,
// months below -32753 the 16-bit 14 - month step (std::overflow_error).
double JulianDay(Int16 day, Int16 month, Int16 year, double dayFraction, Int16 gregorian);

// JulianDay less 2400000.5.
double ModifiedJulianDay(Int16 day, Int16 month, Int16 year, double dayFraction, Int16 gregorian);

// (hours + minutes / 60) + seconds / 3600, in real arithmetic.
double DecimalHours(double hours, double minutes, double seconds);

// Day number of a local date and time at `zoneHours` east of UT.
DayNumber DayNumberOf(Int16 day, Int16 month, Int16 year, Int16 hour, Int16 minute, Int16 second,
                      Int16 zoneHours, Int16 gregorian);

// DayNumberOf the Gregorian date at `hour` UT (whole days at hour 0). The date
// must lie in a 16-bit year (std::overflow_error).
DayNumber DayNumberOfDate(std::chrono::year_month_day date, Int16 hour = 0);

// The Gregorian date of a whole day number: 1 is 2000-01-01, 0 is 1999-12-31.
std::chrono::year_month_day DateOfDay(int dayNumber);

// The whole day number of any Gregorian date, DateOfDay's inverse: exact, and
// not bound to 16-bit years as DayNumberOfDate is.
int DayOfDate(std::chrono::year_month_day date);

// Day number of 12h UT of a Gregorian date (a whole number plus 0.5). Reads the
// present local date once on every call; an omitted argument takes its part of
// that date, a given one is rounded to 16 bits (ties to even).
DayNumber DayNumberAtNoon(std::optional<double> day = std::nullopt,
                          std::optional<double> month = std::nullopt,
                          std::optional<double> year = std::nullopt);

// Day number of the present moment, read from the clock as local time at
// `zoneHours` east of UT.
DayNumber DayNumberNow(Int16 zoneHours);

// Local date and time at `zoneHours` east of UT of a Julian Day. The time of
// day t is held in single precision, and so are the hours 24 t and the
// minute's product 60 (hours - hour), which is then truncated: all of the
// minute is single-precision arithmetic, not a double product of the
// single-precision hours. So an instant on a whole minute may come out one
// minute early, and one a few milliseconds before local midnight as hour 24
// of the earlier date. Throws std::overflow_error
// when the year leaves 16 bits.
void CalendarDate(double julianDay, Int16& day, Int16& month, Int16& year, Int16& hour,
                  Int16& minute, Int16 zoneHours, Int16 gregorian);

}  // namespace tavren
