/*
 * Tests the date on which a clock change rule falls. NthWeekdayOfMonth is checked against
 * hand-picked dates, then against a plain search that walks the month day by day, and finally with
 * positions it must refuse. ClockRule::ChangeDate is then checked for using its fields in the
 * right places.
 */
#include "calendar/clock_rule.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavren {
namespace {

using namespace std::chrono;

TEST(NthWeekdayOfMonth, EdgeDays) {
  struct Case {
    const char* name;
    int n, w, m, year;
    year_month_day date;
  };
  // Weekdays run from 1, Monday, to 7, Sunday, and n = 5 asks for the last one. February 2021 has
  // exactly four Mondays, the last on the 22nd, so n = 4 and n = 5 must agree.
  const Case cases[] = {
      {"last Sunday of March 2002", 5, 7, 3, 2002, 2002y / March / 31},
      {"first Sunday of April 2001", 1, 7, 4, 2001, 2001y / April / 1},
      {"second Sunday of April 2001", 2, 7, 4, 2001, 2001y / April / 8},
      {"last Sunday of February 2004 is the leap day", 5, 7, 2, 2004, 2004y / February / 29},
      {"fourth and last coincide", 4, 1, 2, 2021, 2021y / February / 22},
      {"last Monday of February 2021", 5, 1, 2, 2021, 2021y / February / 22},
      {"last Friday of December 2000", 5, 5, 12, 2000, 2000y / December / 29},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NthWeekdayOfMonth(c.n, c.w, c.m, c.year), c.date) << c.name;
  }
}

// The search as the reader's firmware describes it, day by day, written
// independently of the library's calendar arithmetic.
year_month_day SearchDayByDay(int n, int w, int m, int y) {
  const bool last = n == 5;
  // The last day of a month is found as the first of the next month less one day, which for
  // December means January of the following year.
  sys_days day =
      last ? sys_days{year{m == 12 ? y + 1 : y} / month{m == 12 ? 1u : unsigned(m + 1)} / 1} -
                 days{1}
           : sys_days{year{y} / month{unsigned(m)} / 1};
  const auto isWanted = [w](sys_days d) { return weekday{d}.iso_encoding() == unsigned(w); };
  // The starting day may itself be the wanted weekday: 1 April 2001 is a Sunday, so for n = 1 the
  // loop below does not run.
  int count = isWanted(day) ? 1 : 0;
  const int wanted = last ? 1 : n;
  while (count != wanted) {
    day += days{last ? -1 : 1};
    if (isWanted(day)) ++count;
  }
  return year_month_day{day};
}

// The years 2000 to 2027 already contain every pairing of first weekday and year length, so each
// month layout is met.
TEST(NthWeekdayOfMonth, MatchesTheDayByDaySearchForEveryRule) {
  for (int y = 2000; y <= 2030; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int w = 1; w <= 7; ++w) {
        for (int n = 1; n <= 5; ++n) {
          ASSERT_EQ(NthWeekdayOfMonth(n, w, m, y), SearchDayByDay(n, w, m, y))
              << n << " " << w << " " << m << " " << y;
        }
      }
    }
  }
}

TEST(NthWeekdayOfMonth, PositionsOutsideTheListsAreRefused) {
  EXPECT_THROW(NthWeekdayOfMonth(0, 7, 3, 2000), std::invalid_argument);
  EXPECT_THROW(NthWeekdayOfMonth(6, 7, 3, 2000), std::invalid_argument);
  EXPECT_THROW(NthWeekdayOfMonth(1, 0, 3, 2000), std::invalid_argument);
  EXPECT_THROW(NthWeekdayOfMonth(1, 8, 3, 2000), std::invalid_argument);
  EXPECT_THROW(NthWeekdayOfMonth(1, 7, 0, 2000), std::invalid_argument);
  EXPECT_THROW(NthWeekdayOfMonth(1, 7, 13, 2000), std::invalid_argument);
}

TEST(ClockRule, ChangeDateReadsEachFieldForItsOwnPart) {
  // Fields that differ from one another, so that a swap of two is seen.
  EXPECT_EQ((ClockRule{2, 7, 4, 2, 3}.ChangeDate(2001)), 2001y / April / 8);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((ClockRule{LastOccurrence, 5, 12, 1, 0}.ChangeDate(2000)), 2000y / December / 29);
  EXPECT_EQ((ClockRule{1, 3, 1, 23, 0}.ChangeDate(2025)), 2025y / January / 1);
  EXPECT_THROW((ClockRule{0, 7, 3, 2, 3}.ChangeDate(2025)), std::invalid_argument);
}

}  // namespace
}  // namespace tavren
