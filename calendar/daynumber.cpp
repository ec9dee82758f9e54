/*
 * Turns calendar dates into day counts and back, mostly by integer arithmetic on a year that
 * starts in March, so that the leap day comes last. JulianDay is the forward formula; the
 * functions that return a DayNumber reach it and take off DayNumberEpoch. CalendarDate goes the
 * other way, for either calendar, and adds the zone. DateOfDay and DayOfDate use std::chrono
 * instead, for whole days.
 */
#include "calendar/daynumber.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "calendar/clock.h"

namespace tavren {

double JulianDay(Int16 day, Int16 month, Int16 year, double dayFraction, Int16 gregorian) {
  // a is 1 for January and February, which become months 10 and 11 of the year before, and 0 for
  // March to December.
  const Int16 a = CheckedInt16(CheckedInt16(14 - month, "JulianDay 14 - month") / 12);
  const std::int32_t y = CheckedInt16(year + 4800, "JulianDay year + 4800") - a;
  const std::int32_t m = month + 12 * a - 3;
  // (153 * m + 2) / 5 is the days before month m: 0, 31, 61 for March, April, May. For 2000
  // January 1, y = 6799 and m = 10, so n = 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 = 2451545.
  std::int32_t n = day + (153 * m + 2) / 5 + 365 * y + y / 4;
  n += gregorian != 0 ? -y / 100 + y / 400 - 32045 : -32083;
  // n names the day at its noon; midnight is half a day earlier.
  return static_cast<double>(n) + dayFraction - 0.5;
}

double ModifiedJulianDay(Int16 day, Int16 month, Int16 year, double dayFraction, Int16 gregorian) {
  return JulianDay(day, month, year, dayFraction, gregorian) - ModifiedJulianEpoch;
}

double DecimalHours(double hours, double minutes, double seconds) {
  return (hours + minutes / 60) + seconds / 3600;
}

DayNumber DayNumberOf(Int16 day, Int16 month, Int16 year, Int16 hour, Int16 minute, Int16 second,
                      Int16 zoneHours, Int16 gregorian) {
  // The result may leave 0..23: 0h in zone 1 gives -1, and the negative fraction then leads to 23h
  // of the day before.
  const Int16 utHour = CheckedInt16(hour - zoneHours, "DayNumberOf hour - zone");
  const double fraction = DecimalHours(utHour, minute, second) / 24;
  return JulianDay(day, month, year, fraction, gregorian) - DayNumberEpoch;
}

DayNumber DayNumberOfDate(std::chrono::year_month_day date, Int16 hour) {
  return DayNumberOf(CheckedInt16(static_cast<unsigned>(date.day())),
                     CheckedInt16(static_cast<unsigned>(date.month())),
                     CheckedInt16(static_cast<int>(date.year()), "year"), hour, 0, 0, 0, Gregorian);
}

namespace {
// The same origin as DayNumberEpoch, so whole day numbers agree with DayNumberOfDate at hour 0.
constexpr std::chrono::sys_days DayZero{std::chrono::year{1999} / std::chrono::December / 31};
}

std::chrono::year_month_day DateOfDay(int dayNumber) {
  return std::chrono::year_month_day{DayZero + std::chrono::days{dayNumber}};
}

int DayOfDate(std::chrono::year_month_day date) {
  return static_cast<int>((std::chrono::sys_days{date} - DayZero).count());
}

DayNumber DayNumberAtNoon(std::optional<double> day, std::optional<double> month,
                          std::optional<double> year) {
  const LocalDateTime now = PresentLocalDateTime();
  const Int16 d = day ? RoundToInt16(*day, "DayNumberAtNoon day") : CheckedInt16(now.Day);
  const Int16 m = month ? RoundToInt16(*month, "DayNumberAtNoon month") : CheckedInt16(now.Month);
  const Int16 y = year ? RoundToInt16(*year, "DayNumberAtNoon year") : CheckedInt16(now.Year);
  return JulianDay(d, m, y, 0.5, Gregorian) - DayNumberEpoch;
}

DayNumber DayNumberNow(Int16 zoneHours) {
  const LocalDateTime now = PresentLocalDateTime();
  const Int16 utHour = CheckedInt16(now.Hour - zoneHours, "DayNumberNow hour - zone");
  return JulianDay(CheckedInt16(now.Day), CheckedInt16(now.Month), CheckedInt16(now.Year),
                   DecimalHours(utHour, now.Minute, now.Second) / 24, Gregorian) -
         DayNumberEpoch;
}

void CalendarDate(double julianDay, Int16& day, Int16& month, Int16& year, Int16& hour,
                  Int16& minute, Int16 zoneHours, Int16 gregorian) {
  // NaN would pass the range comparison, so it needs its own test before the conversions to
  // integers.
  if (!std::isfinite(julianDay) || std::fabs(julianDay) > 2.0e9) {
    throw std::overflow_error("CalendarDate: Julian Day outside the 32-bit day count");
  }
  const double z = zoneHours / 24.0;
  const double whole = std::trunc(julianDay);
  const double f = julianDay - whole;  // elapsed since noon UT
  float t;                             // local time of day, as a fraction of a day
  std::int64_t j;                      // Julian Day Number of the local date
  // Local midnight is at f = 0.5 - z, and from there the next day number applies. 2451544.75 in
  // zone 0 has f = 0.75, so t = 0.25 (6h) and j = 2451545.
  if (f < 0.5 - z) {
    t = static_cast<float>(0.5 + z + f);
    j = static_cast<std::int64_t>(whole);
  } else {
    t = static_cast<float>(f + z - 0.5);
    j = static_cast<std::int64_t>(whole) + 1;
  }

  std::int64_t b = 0;
  std::int64_t c;
  if (gregorian != 0) {
    const std::int64_t a = j + 32044;
    b = (4 * a + 3) / 146097;
    c = a - (146097 * b) / 4;
  } else {
    c = j + 32082;
  }
  // Year d, day e and month m count from 0, starting in March. j = 2451545 gives b = 67, c =
  // 36465, d = 99, e = 306 and m = 10, which is 2000 January 1.
  const std::int64_t d = (4 * c + 3) / 1461;
  const std::int64_t e = c - (1461 * d) / 4;
  const std::int64_t m = (5 * e + 2) / 153;
  day = CheckedInt16(e - (153 * m + 2) / 5 + 1, "CalendarDate day");
  month = CheckedInt16(m + 3 - 12 * (m / 10), "CalendarDate month");
  year = CheckedInt16(100 * b + d - 4800 + m / 10, "CalendarDate year");

  const float hours = 24.0f * t;
  hour = CheckedInt16(static_cast<long long>(std::trunc(hours)), "CalendarDate hour");
  const float minutes = 60.0f * (hours - static_cast<float>(hour));
  minute = CheckedInt16(static_cast<long long>(std::trunc(minutes)), "CalendarDate minute");
}

}  // namespace tavren
