/*
 * Checks the daylight-saving block from the written text down to the dates behind it. Rules go
 * into GenerationSettings, WriteDstBlock writes them to a file in memory, and the text is compared
 * letter by letter. The day count from 1 March that the lines rest on is tested by itself, and the
 * rule dates are held against the system's time-zone database, which must therefore be installed.
 */
#include "datafile/dst_block.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include "datafile/layout.h"

namespace tavren {
namespace {

using namespace std::chrono;

TEST(DstBlock, DefaultRulesGiveTheReferenceLines) {
  GenerationSettings s;
  s.DstRules[0] = {5, 7, 3, 2, 3};   // last Sunday of March at 02:00 is 03:00
  s.DstRules[1] = {5, 7, 10, 3, 2};  // last Sunday of October at 03:00 is 02:00
  DataFile file = DataFile::InMemory();
  WriteDstBlock(file, s);
  EXPECT_EQ(file.Contents(),
            std::string(DstHeaderLine) + "\r\n" +
                "AH+B+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+A+F+E+D+C+A+-F+$\r\n"
                "NN+C+B+D+C+B+A+F+E+D+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+$\r\n");
}

TEST(DstBlock, EqualRulesAreBothWritten) {
  GenerationSettings s;
  s.DstRules[0] = s.DstRules[1] = {1, 7, 4, 2, 2};
  DataFile file = DataFile::InMemory();
  WriteDstBlock(file, s);
  const std::string& text = file.Contents();
  // Skips the header, so that the two rule lines are compared with their line ends included.
  const auto first = text.find("\r\n") + 2;
  const auto second = text.find("\r\n", first) + 2;
  EXPECT_EQ(text.substr(first, second - first), text.substr(second));
}

TEST(DaysSinceMarch1, CountsFromTheLatestFirstOfMarch) {
  struct Case {
    year_month_day date;
    int days;
  };
  // The count restarts at 0 on 1 March, which puts a leap day last, at 365, where it shifts no
  // other date.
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
      // A period's end is the first moment of the next one, so asking for it steps forward by one
      // change.
      info = madrid->get_info(info.end);
    }
    ASSERT_EQ(changes.size(), 2u) << y;
    EXPECT_EQ(NthWeekdayOfMonth(5, 7, 3, y), changes[0]) << y;
    EXPECT_EQ(NthWeekdayOfMonth(5, 7, 10, y), changes[1]) << y;
  }
}

}  // namespace
}  // namespace tavren
