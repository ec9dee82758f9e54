#include "datafile/dst_block.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "datafile/layout.h"

namespace tavren {
namespace {

using namespace std::chrono;

TEST(DstBlock, DefaultRulesGiveTheReferenceLines) {
  GenerationSettings s;
  s.DstRules[0] = {4, 6, 2, 2, 3};  // last Sunday of March at 02:00 is 03:00
  s.DstRules[1] = {4, 6, 9, 3, 2};  // last Sunday of October at 03:00 is 02:00
  DataFile file = DataFile::InMemory();
  WriteDstBlock(file, s);
  EXPECT_EQ(file.Contents(),
            std::string(DstHeaderLine) + "\r\n" +
                "AH+B+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+A+F+E+D+C+A+-F+$\r\n"
                "NN+C+B+D+C+B+A+F+E+D+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+$\r\n");
}

TEST(DstBlock, EqualRulesAreBothWritten) {
  GenerationSettings s;
  s.DstRules[0] = s.DstRules[1] = {0, 6, 3, 2, 2};
  DataFile file = DataFile::InMemory();
  WriteDstBlock(file, s);
  const std::string& text = file.Contents();
  const auto first = text.find("\r\n") + 2;
  const auto second = text.find("\r\n", first) + 2;
  EXPECT_EQ(text.substr(first, second - first), text.substr(second));
}

TEST(NthWeekdayOfMonth, EdgeDays) {
  struct Case {
    const char* name;
    int n, w, m, year;
    year_month_day date;
    int marchDay;
  };
  const Case cases[] = {
      {"last Sunday of March 2002", 5, 7, 3, 2002, 2002y / March / 31, 30},
      {"first Sunday of April 2001", 1, 7, 4, 2001, 2001y / April / 1, 31},
      {"second Sunday of April 2001", 2, 7, 4, 2001, 2001y / April / 8, 38},
      {"last Sunday of February 2004 is the leap day", 5, 7, 2, 2004, 2004y / February / 29, 365},
      {"fourth and last coincide", 4, 1, 2, 2021, 2021y / February / 22, 358},
      {"last Monday of February 2021", 5, 1, 2, 2021, 2021y / February / 22, 358},
      {"last Friday of December 2000", 5, 5, 12, 2000, 2000y / December / 29, 303},
  };
  for (const Case& c : cases) {
    const year_month_day date = NthWeekdayOfMonth(c.n, c.w, c.m, c.year);
    EXPECT_EQ(date, c.date) << c.name;
    EXPECT_EQ(DaysSinceMarch1(date), c.marchDay) << c.name;
  }
}

// The search as the reader's firmware describes it, day by day, written
// independently of the library's calendar arithmetic.
year_month_day SearchDayByDay(int n, int w, int m, int y) {
  const bool last = n == 5;
  sys_days day =
      last ? sys_days{year{m == 12 ? y + 1 : y} / month{m == 12 ? 1u : unsigned(m + 1)} / 1} -
                 days{1}
           : sys_days{year{y} / month{unsigned(m)} / 1};
  const auto isWanted = [w](sys_days d) { return weekday{d}.iso_encoding() == unsigned(w); };
  int count = isWanted(day) ? 1 : 0;
  const int wanted = last ? 1 : n;
  while (count != wanted) {
    day += days{last ? -1 : 1};
    if (isWanted(day)) ++count;
  }
  return year_month_day{day};
}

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
  EXPECT_THROW(NthWeekdayOfMonth(0, 7, 3, 2000), SettingsError);
  EXPECT_THROW(NthWeekdayOfMonth(6, 7, 3, 2000), SettingsError);
  EXPECT_THROW(NthWeekdayOfMonth(1, 0, 3, 2000), SettingsError);
  EXPECT_THROW(NthWeekdayOfMonth(1, 8, 3, 2000), SettingsError);
  EXPECT_THROW(NthWeekdayOfMonth(1, 7, 0, 2000), SettingsError);
  EXPECT_THROW(NthWeekdayOfMonth(1, 7, 13, 2000), SettingsError);
}

TEST(DaysSinceMarch1, CountsFromTheLatestFirstOfMarch) {
  struct Case {
    year_month_day date;
    int days;
  };
  const Case cases[] = {{2001y / March / 1, 0},       {2001y / March / 31, 30},
                        {2001y / December / 31, 305}, {2002y / January / 1, 306},
                        {2002y / February / 28, 364}, {2004y / February / 29, 365},
                        {2004y / March / 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(DaysSinceMarch1(c.date), c.days) << IsoDate(c.date);
}

// The default rules against the change days of Europe/Madrid in the system's
// time-zone database, an independent source for 2000 to 2030.
TEST(DstBlock, DefaultRulesMatchTheTzDatabaseForMadrid) {
  const date::time_zone* madrid = date::locate_zone("Europe/Madrid");
  for (int y = 2000; y <= 2030; ++y) {
    std::vector<year_month_day> changes;
    auto info = madrid->get_info(date::sys_days{date::year{y} / 1 / 1});
    while (true) {
      const auto local = info.end + info.offset;  // the change, on the clock in force before it
      const date::year_month_day ymd{date::floor<date::days>(local)};
      if (int(ymd.year()) != y) break;
      changes.push_back(year_month_day{year{int(ymd.year())}, month{unsigned(ymd.month())},
                                       day{unsigned(ymd.day())}});
      info = madrid->get_info(info.end);
    }
    ASSERT_EQ(changes.size(), 2u) << y;
    EXPECT_EQ(NthWeekdayOfMonth(5, 7, 3, y), changes[0]) << y;
    EXPECT_EQ(NthWeekdayOfMonth(5, 7, 10, y), changes[1]) << y;
  }
}

}  // namespace
}  // namespace tavren
