#include "app/generation.h"

#include <gtest/gtest.h>

#include "calendar/clock.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;
using testing::EntryCount;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

GenerationSettings OptionsOff() {
  ScopedClockOverride clock(LocalDateTime{2024, 12, 21, 9, 0, 0});
  GenerationSettings s = DefaultGenerationSettings();
  s.WantSunData = s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = false;
  return s;
}

std::string StartLine(const std::string& file) {
  const auto begin = file.find("\r\n") + 2;
  return file.substr(begin, file.find("\r\n", begin) - begin);
}

TEST(DefaultGenerationSettings, FollowTheClock) {
  ScopedClockOverride clock(LocalDateTime{2024, 2, 29, 10, 0, 0});
  const GenerationSettings s = DefaultGenerationSettings();
  EXPECT_EQ(s.StartDate, 2024y / February / 29);
  EXPECT_EQ(s.EndDate, 2025y / February / 28);
  EXPECT_EQ(s.LatitudeDegrees, 41);
  EXPECT_EQ(s.LongitudeMinutes, 11);
  EXPECT_EQ(s.ZoneHours, 1);
  EXPECT_EQ(s.DstRules[0], (DstRule{4, 6, 2, 2, 3}));
  EXPECT_EQ(s.DstRules[1], (DstRule{4, 6, 9, 3, 2}));
  EXPECT_TRUE(s.WantSunData && s.WantMoonTimes && s.WantDaylightSaving && s.WantSigns);
  EXPECT_EQ(OneYearLater(2024y / December / 21), 2025y / December / 21);
}

TEST(RunGeneration, StartLineBeginsWithRangeAndZone) {
  struct Case {
    const char* name;
    year_month_day start, end;
    Int16 zone;
    const char* prefix;
  };
  const Case cases[] = {
      {"default settings of 21 December 2024", 2024y / December / 21, 2025y / December / 21, 1,
       "BCJB+BE@O+BCJB+CL+"},
      {"1 January 2000 and zone 0", 2000y / January / 1, 2000y / January / 1, 0, "A+A+A+-"},
      {"31 December 1999 and zone -5", 1999y / December / 31, 2000y / January / 1, -5, "-A+-ABL-"},
      {"end before start", 2000y / January / 10, 2000y / January / 5, 0, "J+E+J+-"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    GenerationSettings s = OptionsOff();
    s.StartDate = c.start;
    s.EndDate = c.end;
    s.ZoneHours = c.zone;
    RunGeneration(s, folder / "ZAstro1.txt");
    const std::string file = ReadFile(folder / "ZAstro1.txt");
    EXPECT_EQ(file.substr(0, 10), "; INITS$\r\n") << c.name;
    EXPECT_EQ(StartLine(file).substr(0, std::string(c.prefix).size()), c.prefix) << c.name;
  }
}

TEST(RunGeneration, RefusalsLeaveAnEarlierFileAsItWas) {
  const std::string earlier = "; INITS$\r\nearlier good file$\r\n";
  struct Case {
    const char* name;
    void (*change)(GenerationSettings&);
  };
  const Case cases[] = {
      {"start before 1910-04-15", [](GenerationSettings& s) { s.StartDate = 1900y / January / 1; }},
      {"zone minutes overflow", [](GenerationSettings& s) { s.ZoneHours = 600; }},
      {"typed rule text",
       [](GenerationSettings& s) {
         s.WantDaylightSaving = true;
         s.DstRules[0].WeekdayIndex = -1;
       }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder / "ZAstro1.txt", earlier);
    GenerationSettings s = OptionsOff();
    c.change(s);
    EXPECT_THROW(RunGeneration(s, folder / "ZAstro1.txt"), SettingsError) << c.name;
    EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), earlier) << c.name;
    EXPECT_EQ(EntryCount(folder.Path()), 1) << c.name;
  }
}

TEST(RunGeneration, ADestinationThatCannotBeWrittenIsRefused) {
  TempFolder folder;
  WriteFile(folder / "file", "x");
  EXPECT_THROW(RunGeneration(OptionsOff(), folder / "file" / "ZAstro1.txt"), std::runtime_error);
  EXPECT_EQ(ReadFile(folder / "file"), "x");
}

TEST(RunGeneration, RunningTwiceLeavesOnlyTheSecondFile) {
  TempFolder folder;
  GenerationSettings s = OptionsOff();
  RunGeneration(s, folder / "ZAstro1.txt");
  s.ZoneHours = -5;
  RunGeneration(s, folder / "ZAstro1.txt");
  EXPECT_NE(StartLine(ReadFile(folder / "ZAstro1.txt")).find("ABL-"), std::string::npos);
  EXPECT_EQ(EntryCount(folder.Path()), 1);
}

}  // namespace
}  // namespace tavren
