#include "calendar/rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/clock.h"
#include "calendar/daynumber.h"

namespace tavren {
namespace {

TEST(IsLeapYear, GregorianRule) {
  struct Case {
    Int16 year;
    bool leap;
  };
  const Case cases[] = {{2000, true}, {1900, false}, {2004, true}, {2001, false}, {0, true},
                        {1600, true}, {2100, false}, {-4, true},   {-100, false}, {-400, true}};
  for (const Case& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << "year " << c.year;
}

TEST(DaysInMonth, MonthLengths) {
  const Int16 lengths2001[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (Int16 month = 1; month <= 12; ++month) {
    EXPECT_EQ(DaysInMonth(month, 2001), lengths2001[month - 1]) << "month " << month;
  }
  struct Case {
    const char* name;
    Int16 month;
    double year;
    Int16 days;
  };
  const Case cases[] = {
      {"February of a century year", 2, 1900, 28},
      {"February of a 400th year", 2, 2000, 29},
      {"month 13", 13, 2000, 0},
      {"month 0", 0, 2000, 0},
      {"month -1", -1, 2000, 0},
      {"year 1999.5 rounds to 2000", 2, 1999.5, 29},
      {"year 2000.5 rounds to 2000", 2, 2000.5, 29},
      {"year 2003.5 rounds to 2004", 2, 2003.5, 29},
      {"year 2001.5 rounds to 2002", 2, 2001.5, 28},
      {"year 2000.6 rounds to 2001", 2, 2000.6, 28},
  };
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.name;
  EXPECT_THROW(DaysInMonth(2, 32767.5), std::overflow_error);
  EXPECT_THROW(DaysInMonth(2, NAN), std::overflow_error);
}

TEST(DaysInMonth, OmittedYearIsThePresentYear) {
  {
    ScopedClockOverride clock(LocalDateTime{2000, 7, 1, 12, 0, 0});
    EXPECT_EQ(DaysInMonth(2), 29);
  }
  ScopedClockOverride clock(LocalDateTime{2100, 7, 1, 12, 0, 0});
  EXPECT_EQ(DaysInMonth(2), 28);
  EXPECT_EQ(DaysInMonth(4), 30);
}

TEST(DayOfWeek, ReferenceDates) {
  struct Case {
    const char* name;
    Int16 day, month, year, gregorian, weekday;
  };
  const Case cases[] = {
      {"2000-01-01 Saturday", 1, 1, 2000, Gregorian, 6},
      {"last Julian day of the reform, Thursday", 4, 10, 1582, Julian, 4},
      {"first Gregorian day of the reform, Friday", 15, 10, 1582, Gregorian, 5},
      {"month 13 of 1999 is 2000-01-01", 1, 13, 1999, Gregorian, 6},
      {"month 14 of 1999 is 2000-02-01, Tuesday", 1, 14, 1999, Gregorian, 2},
      {"day 0 of March 2000 is 29 February, Tuesday", 0, 3, 2000, Gregorian, 2},
      // Truncating division and the dividend's sign: below the range.
      {"1 March of the year -100", 1, 3, -100, Gregorian, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayOfWeek(c.day, c.month, c.year, c.gregorian), c.weekday) << c.name;
  }
}

// The weekday from the Julian Day Number, computed independently in the test.
int WeekdayFromJulianDay(Int16 day, Int16 month, Int16 year, Int16 gregorian) {
  const long long jdn = std::llround(JulianDay(day, month, year, 0.5, gregorian));
  return static_cast<int>((jdn + 1) % 7);
}

void ExpectWeekdaysMatchJulianDay(int firstYear, int lastYear, Int16 gregorian) {
  int mismatches = 0;
  for (int year = firstYear; year <= lastYear; ++year) {
    for (Int16 month = 1; month <= 12; ++month) {
      const Int16 length = DaysInMonth(month, year);
      // The Julian calendar has 29 February in every 4th year.
      const Int16 last = (month == 2 && gregorian == 0 && year % 4 == 0) ? 29 : length;
      for (Int16 day = 1; day <= last; ++day) {
        const Int16 y = static_cast<Int16>(year);
        const int expected = WeekdayFromJulianDay(day, month, y, gregorian);
        const int got = DayOfWeek(day, month, y, gregorian);
        if (got != expected && ++mismatches <= 5) {
          ADD_FAILURE() << year << "-" << month << "-" << day << " calendar " << gregorian
                        << ": DayOfWeek " << got << ", from the Julian Day " << expected;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DayOfWeek, MatchesTheJulianDayNumberOverCenturies) {
  ExpectWeekdaysMatchJulianDay(1400, 2700, Gregorian);
  ExpectWeekdaysMatchJulianDay(1400, 2700, Julian);
}

// The largest partial sum is day + y + y div 4, so the last served year is the
// one whose 31st (Gregorian) or leap-day sum (Julian) still fits 16 bits.
TEST(DayOfWeek, SixteenBitYearLimits) {
  ExpectWeekdaysMatchJulianDay(26189, 26189, Gregorian);
  EXPECT_NO_THROW(DayOfWeek(30, 3, 26190, Gregorian));  // running sum exactly 32767
  EXPECT_THROW(DayOfWeek(31, 3, 26190, Gregorian), std::overflow_error);

  ExpectWeekdaysMatchJulianDay(26163, 26163, Julian);
  EXPECT_NO_THROW(DayOfWeek(28, 2, 26164, Julian));  // running sum exactly 32767
  EXPECT_THROW(DayOfWeek(29, 2, 26164, Julian), std::overflow_error);

  EXPECT_THROW(DayOfWeek(1, 1, -32768, Gregorian), std::overflow_error);  // year - 1
  EXPECT_THROW(DayOfWeek(1, -32768, 2000, Gregorian), std::overflow_error);
}

TEST(Cycles, SolarCycleAndGoldenNumber) {
  EXPECT_EQ(SolarCycle(2000), 21);
  EXPECT_EQ(SolarCycle(20), 1);
  EXPECT_EQ(SolarCycle(-8), 1);
  EXPECT_EQ(SolarCycle(-9), 0);  // below the range for years under -8
  EXPECT_EQ(SolarCycle(32759), 8);
  EXPECT_THROW(SolarCycle(32760), std::overflow_error);

  EXPECT_EQ(GoldenNumber(2000), 6);
  EXPECT_EQ(GoldenNumber(2014), 1);
  EXPECT_EQ(GoldenNumber(2013), 19);
  EXPECT_EQ(GoldenNumber(-1), 0);
  EXPECT_EQ(GoldenNumber(-18), -17);
  EXPECT_EQ(GoldenNumber(32767), 12);
}

TEST(Epact, ReferenceValues) {
  struct Case {
    const char* name;
    Int16 year, gregorian, epact;
  };
  const Case cases[] = {
      {"2000 Gregorian", 2000, Gregorian, 24},
      {"2000 Julian", 2000, Julian, 25},
      {"2014 Gregorian", 2014, Gregorian, 29},
      {"2014 Julian", 2014, Julian, 0},
      {"2025 Gregorian, the zero epact", 2025, Gregorian, 30},
      {"1954 Gregorian", 1954, Gregorian, 25},
      {"1981 Gregorian", 1981, Gregorian, 24},
      {"negative year, Julian", -1, Julian, -11},
      // From 8702 the century corrections exceed one cycle of 30; a single
      // step would leave the zero epact as 0.
      {"8702 Gregorian", 8702, Gregorian, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(Epact(c.year, c.gregorian), c.epact) << c.name;
}

TEST(Epact, GregorianStaysWithinOneToThirty) {
  for (int year = -32768; year <= 32767; ++year) {
    const Int16 e = Epact(static_cast<Int16>(year), Gregorian);
    ASSERT_TRUE(e >= 1 && e <= 30) << "year " << year << " epact " << e;
  }
}

struct EasterCase {
  const char* name;
  Int16 year, gregorian, day, month;
};

TEST(EasterDate, ReferenceDates) {
  // 2000 to 1954 and the Julian dates: the worked examples of the Easter rule.
  // 1981 and the earliest and latest Easters (22 March, 25 April): published
  // Easter tables.
  const EasterCase cases[] = {
      {"2000, epact 24", 2000, Gregorian, 23, 4},
      {"2008, full moon Saturday 22 March", 2008, Gregorian, 23, 3},
      {"2014, epact 29", 2014, Gregorian, 20, 4},
      {"2024, epact 19", 2024, Gregorian, 31, 3},
      {"2025, full moon on a Sunday", 2025, Gregorian, 20, 4},
      {"1954, epact 25 with golden number 17", 1954, Gregorian, 18, 4},
      {"1981, epact 24 full moon 18 April", 1981, Gregorian, 19, 4},
      {"1818, earliest", 1818, Gregorian, 22, 3},
      {"2285, earliest", 2285, Gregorian, 22, 3},
      {"1943, latest", 1943, Gregorian, 25, 4},
      {"2038, latest", 2038, Gregorian, 25, 4},
      {"2000 Julian", 2000, Julian, 17, 4},
      {"2014 Julian", 2014, Julian, 7, 4},
  };
  for (const EasterCase& c : cases) {
    Int16 day = 0;
    Int16 month = 0;
    EasterDate(c.year, day, month, c.gregorian);
    EXPECT_EQ(day, c.day) << c.name;
    EXPECT_EQ(month, c.month) << c.name;
  }
}

TEST(EasterDate, JulianResultIsAJulianCalendarDate) {
  // Eastern Easter 2000 fell on 30 April, 2014 on 20 April (Gregorian dates).
  const EasterCase cases[] = {{"2000", 2000, Julian, 30, 4}, {"2014", 2014, Julian, 20, 4}};
  for (const EasterCase& c : cases) {
    Int16 day = 0;
    Int16 month = 0;
    EasterDate(c.year, day, month, Julian);
    EXPECT_EQ(JulianDay(day, month, c.year, 0.5, Julian),
              JulianDay(c.day, c.month, c.year, 0.5, Gregorian))
        << c.name;
  }
}

// Classical computus, computed independently in the test: the anonymous
// Gregorian algorithm and the Julian one, in wide arithmetic.
void GregorianComputus(int y, int& day, int& month) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int n = h + l - 7 * m + 114;
  month = n / 31;
  day = n % 31 + 1;
}

void JulianComputus(int y, int& day, int& month) {
  const int a = y % 4, b = y % 7, c = y % 19;
  const int d = (19 * c + 15) % 30;
  const int e = (2 * a + 4 * b - d + 34) % 7;
  month = (d + e + 114) / 31;
  day = (d + e + 114) % 31 + 1;
}

void ExpectEasterMatches(int firstYear, int lastYear, Int16 gregorian,
                         void (*computus)(int, int&, int&)) {
  int mismatches = 0;
  for (int year = firstYear; year <= lastYear; ++year) {
    Int16 day = 0;
    Int16 month = 0;
    EasterDate(static_cast<Int16>(year), day, month, gregorian);
    int expectedDay = 0;
    int expectedMonth = 0;
    computus(year, expectedDay, expectedMonth);
    if ((day != expectedDay || month != expectedMonth) && ++mismatches <= 5) {
      ADD_FAILURE() << year << " calendar " << gregorian << ": " << day << "/" << month
                    << ", computus " << expectedDay << "/" << expectedMonth;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The epact table, with its two exceptions for epacts 24 and 25, gives the
// classical dates in every year checked; there are no known differences.
TEST(EasterDate, MatchesTheClassicalComputus) {
  ExpectEasterMatches(1583, 4099, Gregorian, GregorianComputus);
  ExpectEasterMatches(0, 26163, Julian, JulianComputus);
}

// Up to the weekday limit; this also covers the years from 8702 on, where the
// epact needs more than one step of 30.
TEST(EasterDate, MatchesTheComputusUpToTheWeekdayLimit) {
  ExpectEasterMatches(4100, 26189, Gregorian, GregorianComputus);
}

TEST(EasterDate, OverflowBeyondTheServedYears) {
  Int16 day = 0;
  Int16 month = 0;
  // The first years whose full moon day takes the weekday sum past 32767:
  // full moon 27 March 26193 (Gregorian), 30 March 26188 (Julian).
  EXPECT_NO_THROW(EasterDate(26192, day, month, Gregorian));
  EXPECT_THROW(EasterDate(26193, day, month, Gregorian), std::overflow_error);
  EXPECT_NO_THROW(EasterDate(26187, day, month, Julian));
  EXPECT_THROW(EasterDate(26188, day, month, Julian), std::overflow_error);
}

TEST(EasterDate, JulianEpactBelowTheTableIsAnError) {
  Int16 day = 5;
  Int16 month = 6;
  try {
    EasterDate(-1, day, month, Julian);
    FAIL() << "expected std::domain_error";
  } catch (const std::domain_error& e) {
    EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
  }
  EXPECT_EQ(day, 5);
  EXPECT_EQ(month, 6);
}

TEST(SameCalendarYears, Texts) {
  struct Case {
    Int16 year;
    const char* text;
  };
  const Case cases[] = {
      {2001, "2007-2018-2029"},
      {2004, "2032"},
      {2003, "2014-2025-2031"},
      {2002, "2013-2019-2030"},
      {-3, ""},
      {-1, ""},
      {-4, "24"},  // a remainder of 0 is a leap year, even below 0
      {32739, "32750-32761-32767"},
  };
  for (const Case& c : cases) EXPECT_EQ(SameCalendarYears(c.year), c.text) << "year " << c.year;
  EXPECT_THROW(SameCalendarYears(32740), std::overflow_error);
}

}  // namespace
}  // namespace tavren
