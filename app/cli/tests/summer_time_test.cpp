// The clock offsets day and year print, against the device reader's reading
// of a file written with the same rules.
#include "app/cli/summer_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/cli/report.h"
#include "app/generation.h"
#include "app/settings_text.h"
#include "reader/tavren_reader.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;

// Writes each pair of rules into a file, parses it with the device reader and asks both sides for
// the offset at every half hour of three years. The two must agree, or the times printed would
// differ from those the device shows.
TEST(SummerTime, OffsetsMatchTheReaderEveryHalfHour) {
  struct Case {
    const char* name;
    const char* dst1;
    const char* dst2;
  };
  // The third case puts the change back in the first row and shifts by two hours, so neither the
  // row order nor a shift of 60 minutes can be taken for granted. The last has rules that move
  // nothing.
  const Case cases[] = {
      {"north", "Last Sunday of March at 02:00 is 03:00",
       "Last Sunday of October at 03:00 is 02:00"},
      {"south", "First Sunday of October at 02:00 is 03:00",
       "First Sunday of April at 03:00 is 02:00"},
      {"two hours, end row first", "Second Sunday of September at 04:00 is 02:00",
       "Last Friday of March at 00:00 is 02:00"},
      {"no change", "Last Sunday of March at 02:00 is 02:00",
       "Last Sunday of October at 03:00 is 03:00"},
  };
  for (const Case& c : cases) {
    GenerationSettings settings = DefaultGenerationSettings();
    settings.DstRules = {ParseDstRule(c.dst1, Setting::Rule1),
                         ParseDstRule(c.dst2, Setting::Rule2)};
    // The other blocks play no part in the comparison, so they are left out; the daylight-saving
    // block stays.
    settings.WantSunData = settings.WantSigns = settings.WantMoonTimes = false;
    settings.StartDate = 2024y / January / 1;
    settings.EndDate = 2024y / January / 2;
    testing::TempFolder folder;
    RunGeneration(settings, folder / "ZAstro1.txt");
    const std::string bytes = testing::ReadFile(folder / "ZAstro1.txt");
    tavren_file file;
    ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK) << c.name;

    const SummerTime summer{settings.DstRules};
    EXPECT_EQ(summer.MovesClock(), std::string(c.name) != "no change") << c.name;
    int mismatches = 0;
    // The file covers two days of 2024, yet the reader is asked about whole years before and
    // after, as the rules are not bound to the file's dates.
    for (const int y : {2000, 2024, 2030}) {
      for (sys_days d = sys_days{year{y} / January / 1}; d <= sys_days{year{y} / December / 31};
           d += days{1}) {
        const year_month_day date{d};
        // After five mismatches the rest of a case is skipped, so one wrong rule does not print
        // thousands of failures.
        for (int minute = 0; minute < 1440 && mismatches < 5; minute += 30) {
          tavren_dst dst;
          const tavren_date at{y, static_cast<int>(static_cast<unsigned>(date.month())),
                               static_cast<int>(static_cast<unsigned>(date.day()))};
          ASSERT_EQ(tavren_dst_at(&file, at, minute, &dst), TAVREN_OK);
          // The moment is counted in standard time: the day's first minute plus the minute passed
          // to the reader.
          const int offset = summer.OffsetAt(StandardMinuteOf(date) + minute);
          if (offset != dst.offset_minutes) {
            ++mismatches;
            ADD_FAILURE() << c.name << ": " << IsoDate(date) << " minute " << minute << ": "
                          << offset << " against the reader's " << dst.offset_minutes;
          }
        }
      }
    }
  }
}

TEST(SummerTime, ChangesAreTheRulesDaysOfTheYear) {
  const SummerTime summer{
      {ParseDstRule("Last Sunday of March at 02:00 is 03:00", Setting::Rule1),
       ParseDstRule("Last Sunday of October at 03:00 is 02:00", Setting::Rule2)}};
  EXPECT_EQ(summer.ChangesText(2025), (std::vector<std::string>{"2025-03-30 at 02:00 is 03:00",
                                                                "2025-10-26 at 03:00 is 02:00"}));
  // The minute before and the minute of each change, in standard time: the
  // October change comes at 03:00 summer time, 02:00 standard.
  const StandardMinute march30 = StandardMinuteOf(2025y / March / 30);
  const StandardMinute october26 = StandardMinuteOf(2025y / October / 26);
  EXPECT_EQ(summer.OffsetAt(march30 + 119), 0);
  EXPECT_EQ(summer.OffsetAt(march30 + 120), 60);
  // Minute 119 is 01:59 standard, which clocks show as 02:59, so the hour still counts. One minute
  // later they reach 03:00 and go back.
  EXPECT_EQ(summer.OffsetAt(october26 + 119), 60);
  EXPECT_EQ(summer.OffsetAt(october26 + 120), 0);
  // Negative moments (before day number 0) are read in their own year.
  EXPECT_EQ(summer.OffsetAt(StandardMinuteOf(1999y / July / 1)), 60);
}

TEST(SplitDays, RoundsDownToTheDayThatHoldsTheMinute) {
  struct Case {
    std::int64_t minutes, days;
    int minute;
  };
  // Plain integer division rounds towards zero and would put -1 on day 0 with minute -1. Rounding
  // down gives day -1, minute 1439, and keeps the minute within 0 to 1439: -2881 is -3 × 1440 +
  // 1439, and 32767 is 22 × 1440 + 1087.
  const Case cases[] = {{-2881, -3, 1439}, {-1441, -2, 1439}, {-1440, -1, 0}, {-1, -1, 1439},
                        {0, 0, 0},         {1439, 0, 1439},   {1440, 1, 0},   {32767, 22, 1087}};
  for (const Case& c : cases) {
    const DaysAndMinute split = SplitDays(c.minutes);
    EXPECT_EQ(split.Days, c.days) << c.minutes;
    EXPECT_EQ(split.Minute, c.minute) << c.minutes;
  }
}

}  // namespace
}  // namespace tavren
