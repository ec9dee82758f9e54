/*
 * Tests the conversions between calendar dates, Julian Days and day numbers counted from 31
 * December 1999, in both directions. Known dates fix the origins and signs, round trips over long
 * spans check that the directions agree, and values on either side of a 16-bit limit check that
 * overflow throws. Tests that depend on the present time first set it with ScopedClockOverride, so
 * their results do not vary with the day they run.
 */
#include "calendar/daynumber.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "calendar/clock.h"

namespace tavren {
namespace {

TEST(JulianDay, ReferenceDates) {
  struct Case {
    const char* name;
    Int16 day, month, year;
    double fraction;
    Int16 gregorian;
    double jd;
  };
  // A Julian Day starts at noon, so a fraction of 0.5 gives a whole number and midnight ends in
  // .5. The two reform rows differ by exactly 1, because 15 October Gregorian directly follows 4
  // October Julian. The fractions used are exact in binary, which allows comparison by equality.
  const Case cases[] = {
      {"2000-01-01 noon", 1, 1, 2000, 0.5, Gregorian, 2451545.0},
      {"2000-01-01 midnight", 1, 1, 2000, 0.0, Gregorian, 2451544.5},
      {"last Julian day of the reform", 4, 10, 1582, 0.5, Julian, 2299160.0},
      {"first Gregorian day of the reform", 15, 10, 1582, 0.5, Gregorian, 2299161.0},
      {"month 13 is January of the next year", 1, 13, 1999, 0.5, Gregorian, 2451545.0},
      {"month 14 is February of the next year", 1, 14, 1999, 0.5, Gregorian, 2451576.0},
      {"month 0 is December of the year before", 1, 0, 2000, 0.5, Gregorian, 2451514.0},
      {"day 0 is the last day of the month before", 0, 3, 2000, 0.5, Gregorian, 2451604.0},
      {"a negative fraction reaches into the day before", 1, 1, 2000, -0.25, Gregorian, 2451544.25},
      {"start of the served range", 1, 3, -4800, 0.5, Gregorian, -32044.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JulianDay(c.day, c.month, c.year, c.fraction, c.gregorian), c.jd) << c.name;
  }
  // The modified count is the Julian Day less 2400000.5, so it starts at midnight: 2451545.0 -
  // 2400000.5 = 51544.5.
  EXPECT_EQ(ModifiedJulianDay(17, 11, 1858, 0, Gregorian), 0.0);
  EXPECT_EQ(ModifiedJulianDay(1, 1, 2000, 0.5, Gregorian), 51544.5);
}

TEST(JulianDay, YearPlus4800OverflowIsAnError) {
  // 27967 + 4800 is 32767, the last value that fits. The date is in January, so the expected error
  // for 27968 also requires the sum to be checked before a year is taken off for that month.
  EXPECT_NO_THROW(JulianDay(1, 1, 27967, 0, Gregorian));
  EXPECT_THROW(JulianDay(1, 1, 27968, 0, Gregorian), std::overflow_error);
}

TEST(JulianDay, FourteenMinusMonthOverflowIsAnError) {
  EXPECT_NO_THROW(JulianDay(1, -32753, 2000, 0, Gregorian));  // 14 - month is 32767
  EXPECT_THROW(JulianDay(1, -32754, 2000, 0, Gregorian), std::overflow_error);
  EXPECT_THROW(DayNumberOf(1, -32768, 2000, 0, 0, 0, 0, Gregorian), std::overflow_error);
}

TEST(DayNumberOf, DatesAndZones) {
  // 31 December 1999 at midnight is day 0. The time given is local and the zone is subtracted:
  // 01:00 in zone 2 is 23:00 the day before, hence 1 - 1/24.
  EXPECT_EQ(DayNumberOf(1, 1, 2000, 0, 0, 0, 0, Gregorian), 1.0);
  EXPECT_EQ(DayNumberOf(31, 12, 1999, 0, 0, 0, 0, Gregorian), 0.0);
  // Through the Julian Day the fraction keeps about nine decimals.
  EXPECT_NEAR(DayNumberOf(1, 1, 2000, 1, 0, 0, 2, Gregorian), 1 - 1.0 / 24, 1e-9);
  EXPECT_EQ(DayNumberOf(21, 12, 2024, 0, 0, 0, 0, Gregorian), 9122.0);
  EXPECT_EQ(DayNumberOf(21, 12, 2025, 0, 0, 0, 0, Gregorian), 9487.0);
  EXPECT_EQ(DayNumberOf(15, 4, 1910, 0, 0, 0, 0, Gregorian), -32767.0);
  EXPECT_EQ(DayNumberOf(16, 9, 2089, 0, 0, 0, 0, Gregorian), 32767.0);
  EXPECT_EQ(DayNumberOf(21, 12, 2024, 12, 0, 0, 0, Gregorian), 9122.5);
  // 30 minutes are 0.5 hours and 36 seconds are 0.01, which makes 1.51.
  EXPECT_EQ(DecimalHours(1, 30, 36), 1.51);
}

// Day counts from Python's datetime (date - date(1999, 12, 31)).
TEST(DayNumberOfDate, AndDateOfDayMeetOverTheDaysTheFileHolds) {
  using namespace std::chrono;
  struct Case {
    year_month_day date;
    int day;
  };
  // 1 January 2000 is day 1, so 1 March is 1 + 31 + 29 = 61, which holds only if 2000 is counted
  // as a leap year.
  const Case cases[] = {{1910y / April / 15, -32767},
                        {1999y / December / 31, 0},
                        {2000y / March / 1, 61},
                        {2024y / December / 21, 9122},
                        {2089y / September / 16, 32767}};
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumberOfDate(c.date), c.day) << c.day;
    EXPECT_EQ(DayNumberOfDate(c.date, 12), c.day + 0.5) << c.day;
    EXPECT_EQ(DateOfDay(c.day), c.date) << c.day;
    EXPECT_EQ(DayOfDate(c.date), c.day) << c.day;
  }
  // Beyond 16-bit years, where a device's clock date may lie.
  EXPECT_EQ(DayOfDate(DateOfDay(-2000000)), -2000000);
  // Two million days are about 5,476 years, so the day number is far past 16 bits while the year
  // still fits in them.
  EXPECT_EQ(DayOfDate(DateOfDay(2000000)), 2000000);
  for (int d = -32767; d <= 32767; ++d) ASSERT_EQ(DayNumberOfDate(DateOfDay(d)), d);
  // The year itself fits in 16 bits, but 30000 + 4800 does not.
  EXPECT_THROW(DayNumberOfDate(30000y / January / 1), std::overflow_error);
}

TEST(DayNumberAtNoon, GivenAndOmittedArguments) {
  // The clock is set just before midnight on day 9122, so a result of 9122.5 shows that the time
  // of day is ignored and noon is used.
  ScopedClockOverride clock(LocalDateTime{2024, 12, 21, 23, 59, 30});
  EXPECT_EQ(DayNumberAtNoon(1, 1, 2000), 1.5);
  EXPECT_EQ(DayNumberAtNoon(31, 12, 1999), 0.5);
  EXPECT_EQ(DayNumberAtNoon(22, 12, 2000), 357.5);
  EXPECT_EQ(DayNumberAtNoon(1, 13, 2000), DayNumberAtNoon(1, 1, 2001));
  EXPECT_EQ(DayNumberAtNoon(0.5, 1, 2000), 0.5);  // 0.5 rounds to day 0
  EXPECT_EQ(DayNumberAtNoon(), 9122.5);
  // Each omitted argument is filled from the present date by itself: day 1 alone means 1 December
  // 2024, 20 days before day 9122.
  EXPECT_EQ(DayNumberAtNoon(1), 9102.5);
  EXPECT_EQ(DayNumberAtNoon(std::nullopt, std::nullopt, 2000), 356.5);
  EXPECT_THROW(DayNumberAtNoon(1, 1, 40000.0), std::overflow_error);
}

TEST(DayNumberNow, ReadsTheClockAsLocalTime) {
  ScopedClockOverride clock(LocalDateTime{2000, 1, 1, 1, 0, 0});
  // The clock reads 01:00, which is 23:00 the day before for zone 2 and stays 01:00 for zone 0.
  EXPECT_NEAR(DayNumberNow(2), 1 - 1.0 / 24, 1e-9);
  EXPECT_NEAR(DayNumberNow(0), 1 + 1.0 / 24, 1e-9);
}

TEST(CalendarDate, LocalDateAndTime) {
  struct Case {
    const char* name;
    double jd;
    Int16 zone, gregorian;
    Int16 day, month, year, hour, minute;
  };
  // The zone is added to reach local time, the opposite of DayNumberOf. Several rows fix the exact
  // effect of rounding: 10:20 comes out as 10:19, a moment before midnight is hour 24 of the same
  // date, and the last four rows depend on which intermediate values are held in single precision.
  // Changing the precision or order of the arithmetic in CalendarDate can break them even when the
  // formula stays equivalent.
  const Case cases[] = {
      {"noon", 2451545.0, 0, Gregorian, 1, 1, 2000, 12, 0},
      {"midnight", 2451544.5, 0, Gregorian, 1, 1, 2000, 0, 0},
      {"after midnight", 2451545.6, 0, Gregorian, 2, 1, 2000, 2, 24},
      {"zone +2", 2451545.6, 2, Gregorian, 2, 1, 2000, 4, 24},
      {"zone -5 goes back a day", 2451544.5, -5, Gregorian, 31, 12, 1999, 19, 0},
      {"Julian side of the reform", 2299160.0, 0, Julian, 4, 10, 1582, 12, 0},
      {"Gregorian side of the reform", 2299161.0, 0, Gregorian, 15, 10, 1582, 12, 0},
      {"a whole minute can come out one early", 2451544.9305555555, 0, Gregorian, 1, 1, 2000, 10,
       19},
      {"just before midnight gives hour 24", 2451545.4999999995, 0, Gregorian, 1, 1, 2000, 24, 0},
      // Found by running the whole minutes of a day through each widening to
      // double: the minute's product gives 00:16 at the first, the time of day
      // and the hours 00:33 at the second, the time of day alone 00:12 at the
      // third and the hours alone 00:55 at the last (single precision lands
      // just below the whole minute there).
      {"single-precision minute product", 2451544.5 + 17 / 1440.0, 0, Gregorian, 1, 1, 2000, 0, 17},
      {"single-precision time of day", 2451544.5 + 34 / 1440.0, 0, Gregorian, 1, 1, 2000, 0, 34},
      {"time of day held in single", 2451544.5 + 12 / 1440.0, 0, Gregorian, 1, 1, 2000, 0, 11},
      {"hours held in single", 2451544.5 + 55 / 1440.0, 0, Gregorian, 1, 1, 2000, 0, 54},
  };
  for (const Case& c : cases) {
    Int16 day = 0, month = 0, year = 0, hour = 0, minute = 0;
    CalendarDate(c.jd, day, month, year, hour, minute, c.zone, c.gregorian);
    EXPECT_EQ(day, c.day) << c.name;
    EXPECT_EQ(month, c.month) << c.name;
    EXPECT_EQ(year, c.year) << c.name;
    EXPECT_EQ(hour, c.hour) << c.name;
    EXPECT_EQ(minute, c.minute) << c.name;
  }
}

// Each calendar is run over the whole span, so Gregorian dates before 1582 are included. Steps of
// 7 years meet leap and common years alike, and day 28 exists in every month. The fraction 0.25 is
// exact in binary, so the time must come back as 06:00 with no minute lost.
TEST(CalendarDate, RoundTripsJulianDayOverCenturies) {
  for (const Int16 gregorian : {Gregorian, Julian}) {
    for (int year = 1500; year <= 2600; year += 7) {
      for (int month = 1; month <= 12; ++month) {
        for (int day : {1, 15, 28}) {
          Int16 d = 0, m = 0, y = 0, h = 0, mi = 0;
          CalendarDate(JulianDay(day, month, year, 0.25, gregorian), d, m, y, h, mi, 0, gregorian);
          ASSERT_EQ(d, day) << year << "-" << month << "-" << day;
          ASSERT_EQ(m, month) << year << "-" << month << "-" << day;
          ASSERT_EQ(y, year) << year << "-" << month << "-" << day;
          ASSERT_EQ(h, 6);
          ASSERT_EQ(mi, 0);
        }
      }
    }
  }
}

TEST(CalendarDate, YearOutsideSixteenBitsIsAnError) {
  // The outputs can stay unset because the call is expected to throw and they are not read
  // afterwards. The date lies 40000 years after 2000, near the year 42000, which is above 32767.
  Int16 d, m, y, h, mi;
  EXPECT_THROW(CalendarDate(2451545.0 + 40000.0 * 365.25, d, m, y, h, mi, 0, Gregorian),
               std::overflow_error);
}

}  // namespace
}  // namespace tavren
