#include "app/generation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/device_day.h"
#include "calendar/clock.h"
#include "calendar/daynumber.h"
#include "datafile/decode.h"
#include "precise/day_source.h"
#include "precise/events.h"
#include "precise/sky.h"
#include "reader/tavren_reader.h"
#include "testing/ephemeris.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;
using testing::EntryCount;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The clock is held at 21 December 2024 only while the defaults are read. The settings keep the
// dates derived from it after the override ends, so the tests do not depend on the day they run.
// With all four blocks off, a test turns on just the block it needs, and a warning or refusal can
// be traced to that one change.
GenerationSettings OptionsOff() {
  ScopedClockOverride clock(LocalDateTime{2024, 12, 21, 9, 0, 0});
  GenerationSettings s = DefaultGenerationSettings();
  s.WantSunData = s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = false;
  return s;
}

// Gives the second line of the file without its line end, so the file must have a first line ended
// by CR LF. When no further line end follows, the rest of the file is returned.
std::string StartLine(const std::string& file) {
  const auto begin = file.find("\r\n") + 2;
  return file.substr(begin, file.find("\r\n", begin) - begin);
}

// A leap day is the hard case for the default range: 29 February 2024 has no counterpart in 2025,
// so the end falls back to 28 February. Other days keep their day and month, as the last check
// shows for 21 December. The rule values count from 1, so {5, 7, 3, 2, 3} is the last Sunday of
// March at 02:00 becoming 03:00.
TEST(DefaultGenerationSettings, FollowTheClock) {
  ScopedClockOverride clock(LocalDateTime{2024, 2, 29, 10, 0, 0});
  const GenerationSettings s = DefaultGenerationSettings();
  EXPECT_EQ(s.StartDate, 2024y / February / 29);
  EXPECT_EQ(s.EndDate, 2025y / February / 28);
  EXPECT_EQ(s.Place, (Place{ArcMinutes(41, 23), ArcMinutes(2, 11)}));
  EXPECT_EQ(s.ZoneHours, 1);
  EXPECT_EQ(s.DstRules[0], (ClockRule{5, 7, 3, 2, 3}));
  EXPECT_EQ(s.DstRules[1], (ClockRule{5, 7, 10, 3, 2}));
  EXPECT_TRUE(s.WantSunData && s.WantMoonTimes && s.WantDaylightSaving && s.WantSigns);
  EXPECT_EQ(OneYearLater(2024y / December / 21), 2025y / December / 21);
}

// An end before the start is among the cases because RunGeneration does not refuse it: both dates
// are written in the order given.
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
    // The header has eight characters plus CR and LF, hence the 10. Comparing the line end too
    // catches a file written with bare line feeds.
    EXPECT_EQ(file.substr(0, 10), "; INITS$\r\n") << c.name;
    // Only as much of the line as the prefix is long gets compared, because more fields follow the
    // zone and they are not the subject here.
    EXPECT_EQ(StartLine(file).substr(0, std::string(c.prefix).size()), c.prefix) << c.name;
  }
}

// Each case breaks one setting in a different way: a date before the earliest allowed, a zone out
// of range, and a rule that matches no list item. All must end in SettingsError before the earlier
// file is touched.
TEST(RunGeneration, RefusalsLeaveAnEarlierFileAsItWas) {
  const std::string earlier = "; INITS$\r\nearlier good file$\r\n";
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // with a capture would not convert to it.
    void (*change)(GenerationSettings&);
  };
  const Case cases[] = {
      {"start before 1910-04-15", [](GenerationSettings& s) { s.StartDate = 1900y / January / 1; }},
      {"zone beyond +14 hours", [](GenerationSettings& s) { s.ZoneHours = 600; }},
      {"typed rule text",
       [](GenerationSettings& s) {
         // OptionsOff switched daylight saving off, so it goes on again here for the broken rule
         // to be part of the run. Weekdays count from 1, which leaves 0 without a meaning.
         s.WantDaylightSaving = true;
         s.DstRules[0].Weekday = 0;
       }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder / "ZAstro1.txt", earlier);
    GenerationSettings s = OptionsOff();
    c.change(s);
    EXPECT_THROW(RunGeneration(s, folder / "ZAstro1.txt"), SettingsError) << c.name;
    EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), earlier) << c.name;
    // One entry means that the refused run left no partial or temporary file beside the earlier
    // one.
    EXPECT_EQ(EntryCount(folder.Path()), 1) << c.name;
  }
}

// The parent of the destination is a regular file, so the path cannot be created whoever runs the
// test, even root. The file standing in the way must keep its content.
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
  // The text looked for is the zone part that the -5 case above expects, so finding it proves that
  // the second run's settings reached the file. The entry count then shows that the first file was
  // replaced, not kept under another name.
  EXPECT_NE(StartLine(ReadFile(folder / "ZAstro1.txt")).find("ABL-"), std::string::npos);
  EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(RunGeneration, ReturnsTheSunBlocksFiguresAndItsWarnings) {
  TempFolder folder;
  GenerationSettings s = OptionsOff();
  EXPECT_FALSE(RunGeneration(s, folder / "ZAstro1.txt").Sun) << "no sun block, no figures";
  s.WantSunData = true;
  s.Place.Latitude = ArcMinutes(60, 0);
  s.EndDate = 2031y / January / 1;
  const GenerationResult result = RunGeneration(s, folder / "ZAstro1.txt");
  ASSERT_TRUE(result.Sun);
  EXPECT_EQ(result.Sun->ToleranceMinutes, 15);
  EXPECT_NE(ReadFile(folder / "ZAstro1.txt").find(";19$"), std::string::npos);
  EXPECT_EQ(result.Sun->SegmentCount, 19);
  EXPECT_EQ(result.Warnings, RunWarnings(s, result.Sun));
  EXPECT_EQ(result.Warnings.size(), 1u) << "the sun block's; no daylight-saving or sign block";

  // The remedy the warning names, with the precise method's own figures.
  GenerationSettings precise = s;
  precise.Method = GenerationMethod::Precise;
  const GenerationResult preciseRun = RunGeneration(precise, folder / "precise.txt");
  ASSERT_TRUE(result.PreciseSun && preciseRun.Sun);
  EXPECT_EQ(result.PreciseSun->SegmentCount, preciseRun.Sun->SegmentCount);
  EXPECT_EQ(result.PreciseSun->TwilightDifferenceMinutes,
            preciseRun.Sun->TwilightDifferenceMinutes);
  const std::vector<std::string> remedied = WarningsWithRemedy(result, "--method precise");
  ASSERT_EQ(remedied.size(), 1u);
  EXPECT_EQ(remedied[0],
            result.Warnings[0] + "; " + PreciseRemedy(*preciseRun.Sun, "--method precise"));
  EXPECT_TRUE(remedied[0].ends_with(" min (twilight)")) << remedied[0];
  EXPECT_FALSE(preciseRun.PreciseSun) << "a precise file names no remedy";

  // A place whose times read close enough is offered nothing.
  s.Place.Latitude = ArcMinutes(41, 23);
  const GenerationResult south = RunGeneration(s, folder / "ZAstro1.txt");
  EXPECT_TRUE(south.Warnings.empty());
  EXPECT_FALSE(south.PreciseSun);
}

// RunWarnings works from settings and fit figures alone, so the fits here are made up and no file
// is written. The fit's values are the tolerance, the number of pieces, the largest error of
// sunrise and sunset, the largest error of twilight and, for a best fit, the first and last year.
// The expected vector is compared whole, so a warning too many fails as well as a missing one.
TEST(RunWarnings, SayWhatTheDeviceWillLackOrGetWrong) {
  struct Case {
    const char* name;
    void (*change)(GenerationSettings&);
    std::optional<SunBlockFit> sun;
    std::vector<std::string> warnings;
  };
  const auto dstAndSigns = [](GenerationSettings& s) { s.WantDaylightSaving = s.WantSigns = true; };
  // The sun cases sit around five minutes. A tolerance of 5 with errors of 4.2 and 5.0 stays
  // silent, while a tolerance of 6 is reported even though the errors are no larger than 5.0.
  // Errors are rounded up in the text, so 16.8 reads 17 and 10.2 reads 11. With 4.6 and 473.7 only
  // the twilight is named. A tolerance of 0 marks a best fit, which is worded with its years
  // instead of a tolerance.
  const Case cases[] = {
      {"the default place", dstAndSigns, SunBlockFit{2, 15, 3.4, 3.2}, {}},
      {"a tolerance of 5 min with times within 5 min",
       [](GenerationSettings&) {},
       SunBlockFit{5, 19, 4.2, 5.0},
       {}},
      {"60 N",
       [](GenerationSettings&) {},
       SunBlockFit{15, 19, 16.8, 510.6},
       {"the device's sunrise and sunset will be off by up to 17 min at this latitude and its "
        "twilight times by up to 511 min; the sun pieces needed a tolerance of 15 min"}},
      {"a small tolerance, a twilight far off where it starts",
       [](GenerationSettings&) {},
       SunBlockFit{4, 18, 4.6, 473.7},
       {"the device's twilight times will be off by up to 474 min at this latitude; the sun "
        "pieces needed a tolerance of 4 min"}},
      {"the best fit at 60 N, its twilight read further off",
       [](GenerationSettings&) {},
       SunBlockFit{0, 19, 4.6, 10.2, 2025, 2030},
       {"the device's twilight times will be off by up to 11 min at this latitude in 2025 to "
        "2030 even with the closest pieces found"}},
      {"a large tolerance, times closer than it",
       [](GenerationSettings&) {},
       SunBlockFit{6, 19, 4.0, 5.0},
       {"the device's sun times will be off by up to 6 min at this latitude; the sun pieces "
        "needed a tolerance of 6 min"}},
      {"to 2031",
       [](GenerationSettings& s) {
         // With both blocks on, one warning names them together instead of giving one for each.
         s.WantDaylightSaving = s.WantSigns = true;
         s.EndDate = 2031y / January / 1;
       },
       std::nullopt,
       {"the dates reach 2031, but the file holds daylight-saving changes and sign entries for "
        "2000 to 2030 only: the device has none for 2031"}},
      {"from 1998 to 2035, signs only",
       [](GenerationSettings& s) {
         // Daylight saving stays off, so the texts speak of sign entries only. The range passes
         // both ends of 2000 to 2030 and gives two warnings, the earlier years first.
         s.WantSigns = true;
         s.StartDate = 1998y / March / 1;
         s.EndDate = 2035y / March / 1;
       },
       std::nullopt,
       {"the dates reach back to 1998, but the file holds sign entries for 2000 to 2030 only: the "
        "device has none for 1998 to 1999",
        "the dates reach 2035, but the file holds sign entries for 2000 to 2030 only: the device "
        "has none for 2031 to 2035"}},
      {"reversed, within 1999",
       [](GenerationSettings& s) {
         // Both dates lie in 1999, so there is one warning, and it names a single year instead of
         // a span. The reversed order draws no warning of its own, because the Moon block is off.
         s.WantDaylightSaving = true;
         s.StartDate = 1999y / June / 1;
         s.EndDate = 1999y / January / 1;
       },
       std::nullopt,
       {"the dates reach back to 1999, but the file holds daylight-saving changes for 2000 to 2030 "
        "only: the device has none for 1999"}},
      {"past 2030 without those blocks",
       [](GenerationSettings& s) { s.EndDate = 2040y / January / 1; },
       std::nullopt,
       {}},
      {"reversed with the Moon",
       [](GenerationSettings& s) {
         // The end is one day before the start of 21 December 2024. This matters for the Moon
         // block, which then holds no days; the last case has the same dates without the Moon and
         // stays silent.
         s.WantMoonTimes = true;
         s.EndDate = 2024y / December / 20;
       },
       std::nullopt,
       {"the final date comes before the starting date, so the Moon block holds no days"}},
      {"reversed without the Moon",
       [](GenerationSettings& s) { s.EndDate = 2024y / December / 20; },
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    GenerationSettings s = OptionsOff();
    c.change(s);
    EXPECT_EQ(RunWarnings(s, c.sun), c.warnings) << c.name;
  }
}

// Each error is rounded up to whole minutes before the two are compared: 3.36 and 3.2 both become
// 4 and share one figure, while 16.8 and 510.6 become 17 and 511 and are told apart.
TEST(SunFitText, OneFigureWhenBothKindsOfTimeRoundUpAlike) {
  EXPECT_EQ(SunFitText({2, 15, 3.36, 3.2}),
            "sun pieces: 15 (tolerance 2 min), within 4 min of the daily times");
  // An excess as tiny as 0.0000000001 must not push 2 up to 3, so floating-point noise changes
  // neither the figure nor the choice of wording.
  EXPECT_EQ(SunFitText({1, 13, 2.0, 2.0000000001}),
            "sun pieces: 13 (tolerance 1 min), within 2 min of the daily times");
  EXPECT_EQ(SunFitText({15, 19, 16.8, 510.6}),
            "sun pieces: 19 (tolerance 15 min), within 17 min of the daily sunrise and sunset, "
            "511 min of the twilight times");
  // A tolerance of 0 switches to the best-fit wording. Equal first and last years are written
  // once, different ones as a span.
  EXPECT_EQ(SunFitText({0, 17, 1.8, 2.7, 2025, 2025}),
            "sun pieces: 17 (best fit to 2025), read within 2 min of the daily sunrise and sunset, "
            "3 min of the twilight times");
  EXPECT_EQ(SunFitText({0, 19, 2.0, 1.2, 2024, 2030}),
            "sun pieces: 19 (best fit to 2024 to 2030), read within 2 min of the daily times");
}

}  // namespace
}  // namespace tavren

namespace tavren {
namespace {

// The Moon's rise on a date as the device reads it from a file.
int DeviceMoonrise(const std::string& bytes, int y, int m, int d) {
  // EXPECT is used because ASSERT returns without a value, which does not compile in a function
  // that returns an int. The result counts minutes from the start of the given date, so 1440 or
  // more means that the rise falls on the next day.
  tavren_file file;
  EXPECT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK);
  tavren_moon moon;
  EXPECT_EQ(tavren_moon_times(&file, tavren_date{y, m, d}, &moon), TAVREN_OK);
  return moon.rise;
}

TEST(RunGeneration, ThePreciseMethodWritesTheSameBlocksFromThePreciseSky) {
  struct Case {
    const char* name;
    testing::PlaceAndZone place;
    year_month_day start;
  };
  const Case cases[] = {
      // Refused once by the reference method's unsettled moonrise of 15 May.
      {"61 30 N 32 19 E", {{ArcMinutes(61, 30), ArcMinutes(32, 19)}, 2}, 2025y / January / 1},
      {"Sydney", testing::Sydney, 2024y / December / 21},
  };
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings(c.place);
    s.StartDate = c.start;
    s.EndDate = OneYearLater(c.start);
    TempFolder folder;
    RunGeneration(s, folder / "reference.txt");
    s.Method = GenerationMethod::Precise;
    const GenerationResult result = RunGeneration(s, folder / "precise.txt");
    const std::string reference = ReadFile(folder / "reference.txt");
    const std::string precise = ReadFile(folder / "precise.txt");
    EXPECT_NE(precise, reference) << c.name;
    // The same blocks, which an unchanged device reads: the same lines in
    // each but the sun block, whose pieces are chosen anew, and the same
    // range and zone.
    tavren_file a, b;
    ASSERT_EQ(tavren_parse(reference.data(), reference.size(), &a), TAVREN_OK) << c.name;
    ASSERT_EQ(tavren_parse(precise.data(), precise.size(), &b), TAVREN_OK) << c.name;
    for (int k = 0; k < TAVREN_BLOCK_KINDS; ++k) {
      EXPECT_EQ(a.blocks[k].present, b.blocks[k].present) << c.name << " block " << k;
      if (k != TAVREN_BLOCK_SUN) {
        EXPECT_EQ(a.blocks[k].lines, b.blocks[k].lines) << c.name;
      }
    }
    for (int f = 0; f <= TAVREN_START_ZONE; ++f) EXPECT_EQ(a.start[f], b.start[f]) << c.name;
    // The fit's years as the file's own, not the March years it reaches into.
    ASSERT_TRUE(result.Sun) << c.name;
    EXPECT_EQ(result.Sun->FirstYear, int(c.start.year())) << c.name;
    EXPECT_EQ(result.Sun->LastYear, int(c.start.year()) + 1) << c.name;
  }
}

TEST(RunGeneration, ThePreciseSunPiecesNearThePoleStayInTheFileAndNearTheSky) {
  // Where the days without an event are most of the year, their loosely held
  // cells once let the lines wander days off: changes the file cannot hold,
  // or sunrise read 90 hours off.
  struct Case {
    Place place;
    Int16 zone;
    year_month_day from, to;
  };
  const Case cases[] = {
      {{ArcMinutes(88, 10), -ArcMinutes(52, 33)}, -8, 2034y / October / 26, 2036y / April / 24},
      {{ArcMinutes(89, 6), -ArcMinutes(137, 46)}, -8, 2044y / May / 13, 2045y / May / 21},
      {{-ArcMinutes(89, 40), ArcMinutes(61, 2)}, 4, 2053y / November / 16, 2055y / August / 21},
      {{-ArcMinutes(79, 41), ArcMinutes(107, 41)}, 7, 2041y / June / 9, 2043y / February / 17},
      {{ArcMinutes(88, 31), -ArcMinutes(52, 6)}, -3, 2052y / July / 19, 2054y / August / 2},
      {{ArcMinutes(89, 39), -ArcMinutes(139, 13)}, -8, 2038y / July / 6, 2040y / January / 20},
      // A year whose twilight times no bound served with the breaks of
      // sunrise and sunset: the search for that bound never ended.
      {{-ArcMinutes(78, 38), -ArcMinutes(97, 33)}, 7, 1975y / August / 24, 1975y / August / 24},
  };
  int compared = 0;  // days with a sunrise and a sunset, over every case
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings({c.place, c.zone});
    s.Method = GenerationMethod::Precise;
    s.WantMoonTimes = s.WantSigns = s.WantDaylightSaving = false;
    s.StartDate = c.from;
    s.EndDate = c.to;
    const std::string name = std::to_string(c.place.Latitude) + " " +
                             std::to_string(c.place.Longitude) + " from " +
                             std::to_string(int(c.from.year()));
    TempFolder folder;
    GenerationResult result;
    ASSERT_NO_THROW(result = RunGeneration(s, folder / "precise.txt")) << name;
    ASSERT_TRUE(result.Sun) << name;
    EXPECT_LE(result.Sun->RiseSetDifferenceMinutes, 12 * 60) << name;
    EXPECT_LE(result.Sun->TwilightDifferenceMinutes, 12 * 60) << name;
    const std::string bytes = ReadFile(folder / "precise.txt");
    tavren_file file;
    ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK) << name;
    tavren_sun sun;
    // The figure the run reports is what the device reads against the sky
    // itself (the ERFA reference, scanned): on each day of the range with one
    // sunrise and one sunset, the Sun's centre at -0.833 degrees (near the
    // equinoxes here), no further off than reported.
    const double latitude = c.place.LatitudeDegrees(), longitude = c.place.LongitudeDegrees();
    for (sys_days day{c.from}; day <= sys_days{c.to}; day += days{1}) {
      const DayNumber midnight = precise::ZoneMidnight(year_month_day{day}, c.zone);
      const double declination = reference::ApparentPlace(Sun, midnight + 0.5).Declination;
      if (std::fabs(declination) > 90 - std::fabs(latitude) + 1.5) continue;  // no sunrise
      const auto above = [&](double t) {
        return reference::TopocentricAltitude(Sun, t, latitude, longitude) + 0.833;
      };
      const auto rise = reference::FirstCrossing(above, midnight, midnight + 1, true);
      const auto set = reference::FirstCrossing(above, midnight, midnight + 1, false);
      if (!rise || !set || *set < *rise ||
          reference::FirstCrossing(above, *rise + 0.01, midnight + 1, true) ||
          reference::FirstCrossing(above, *set + 0.01, midnight + 1, false)) {
        continue;
      }
      ASSERT_EQ(tavren_sun_times(&file, ReaderDate(year_month_day{day}), &sun), TAVREN_OK);
      const std::string at = name + " " + IsoDate(year_month_day{day});
      EXPECT_LE(std::fabs(sun.minutes[TAVREN_SUNRISE] - 1440 * (*rise - midnight)),
                result.Sun->RiseSetDifferenceMinutes + 1)
          << at;
      EXPECT_LE(std::fabs(sun.minutes[TAVREN_SUNSET] - 1440 * (*set - midnight)),
                result.Sun->RiseSetDifferenceMinutes + 1)
          << at;
      ++compared;
    }
    for (int day = 1; day <= 28; day += 9) {
      for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(tavren_sun_times(&file, tavren_date{2040, month, day}, &sun), TAVREN_OK) << name;
      }
    }
  }
  EXPECT_GT(compared, 20);
}

// The file's Moon line of every day of the range, read by the device reader,
// against the crossings of the ERFA reference scanned by brute force, not the
// precise method's own search: the day's first rise, or the first one of a
// later day; the day's first set, or the last one of an earlier day. Days in
// minutes from 0h of the date; within a minute, for the rounding.
void ExpectMoonLinesOfTheSky(const GenerationSettings& s, const std::string& name,
                             int& daysWithoutRise, int& daysWithoutSet) {
  TempFolder folder;
  RunGeneration(s, folder / "precise.txt");
  const std::string bytes = ReadFile(folder / "precise.txt");
  tavren_file file;
  ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK) << name;
  const precise::Location place{s.Place.LatitudeDegrees(), s.Place.LongitudeDegrees()};
  const DayNumber first = DayNumberOfDate(s.StartDate), last = DayNumberOfDate(s.EndDate);
  const reference::MoonCrossingTimes scanned =
      reference::MoonCrossings(first - 22, last + 23, place.Latitude, place.Longitude);
  // The scanned crossings of a date, in hours from its 0h in the zone.
  const auto crossings = [&](year_month_day date) {
    const DayNumber midnight = precise::ZoneMidnight(date, s.ZoneHours);
    precise::MoonCrossings c;
    for (const auto& [from, to] : {std::pair{&scanned.Rises, &c.Rises}, {&scanned.Sets, &c.Sets}}) {
      for (const double t : *from) {
        if (t >= midnight && t < midnight + 1) to->push_back(24 * (t - midnight));
      }
    }
    return c;
  };
  for (sys_days day{s.StartDate}; day <= sys_days{s.EndDate}; day += days{1}) {
    const year_month_day date{day};
    const std::string at = name + " " + IsoDate(date);
    tavren_moon moon;
    ASSERT_EQ(tavren_moon_times(&file, ReaderDate(date), &moon), TAVREN_OK) << at;
    std::optional<double> rise, set;
    for (int k = 0; k <= precise::MoonLineDays && !rise; ++k) {
      const precise::MoonCrossings c = crossings(year_month_day{day + days{k}});
      if (!c.Rises.empty()) rise = 60 * (c.Rises.front() + 24 * k);
    }
    for (int k = 0; k <= precise::MoonLineDays && !set; ++k) {
      const precise::MoonCrossings c = crossings(year_month_day{day - days{k}});
      if (!c.Sets.empty()) set = 60 * ((k == 0 ? c.Sets.front() : c.Sets.back()) - 24 * k);
    }
    ASSERT_TRUE(rise && set) << at;
    EXPECT_NEAR(moon.rise, *rise, 1) << at;
    EXPECT_NEAR(moon.set, *set, 1) << at;
    // A day the sky gives no crossing has none in the file either: the
    // device reads another day's.
    const precise::MoonCrossings today = crossings(date);
    if (today.Rises.empty()) {
      ++daysWithoutRise;
      EXPECT_GT(moon.rise_day, 0) << at;
    }
    if (today.Sets.empty()) {
      ++daysWithoutSet;
      EXPECT_LT(moon.set_day, 0) << at;
    }
  }
}

TEST(RunGeneration, ThePreciseMoonLinesWhereTheMoonStaysUpOrDownForDays) {
  // Beyond the polar circles the Moon stays up, or down, for days around the
  // lunar standstill of 2025: a range that starts or ends on such a day once
  // gave its line the placeholder 12 h + zone, a 13:00 moonset that the sky
  // does not have at 69 39 N on 1 January 2025.
  struct Case {
    const char* name;
    testing::PlaceAndZone place;
    year_month_day from, to;
  };
  const testing::PlaceAndZone north{{ArcMinutes(69, 39), ArcMinutes(18, 57)}, 1};
  const testing::PlaceAndZone south{{-ArcMinutes(69, 0), ArcMinutes(39, 35)}, 3};
  const Case cases[] = {
      {"69 39 N, a day without a set", north, 2025y / January / 1, 2025y / January / 1},
      {"69 39 N, days without a rise", north, 2025y / January / 9, 2025y / January / 13},
      {"69 39 N, six weeks", north, 2024y / December / 20, 2025y / January / 31},
      {"69 00 S, six weeks", south, 2025y / March / 1, 2025y / April / 10},
      {"78 13 N, a month",
       {{ArcMinutes(78, 13), ArcMinutes(15, 39)}, 1},
       2025y / June / 1,
       2025y / June / 30},
  };
  int withoutRise = 0, withoutSet = 0;
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings(c.place);
    s.Method = GenerationMethod::Precise;
    s.WantSunData = s.WantSigns = s.WantDaylightSaving = false;
    s.StartDate = c.from;
    s.EndDate = c.to;
    ExpectMoonLinesOfTheSky(s, c.name, withoutRise, withoutSet);
  }
  // The table holds both kinds of day, so that both searches are taken.
  EXPECT_GT(withoutRise, 10);
  EXPECT_GT(withoutSet, 10);
}

TEST(RunGeneration, APreciseMoonSetJustBeforeItsDayIsWrittenBeforeIt) {
  // At 61 N 0 E the Moon sets at 00:00:28 and again at 23:59:46 UT on 29
  // June 2023, and not at all on the 30th (the ERFA reference, scanned by
  // brute force). The 30th's line takes the 29th's last set, 14 s before the
  // 30th: written -1, since 0 would read as a set at 00:00 of the 30th.
  const testing::PlaceAndZone place{{ArcMinutes(61, 0), 0}, 0};
  const DayNumber june29 = DayNumberOfDate(2023y / June / 29);
  const reference::MoonCrossingTimes scanned = reference::MoonCrossings(june29, june29 + 2, 61, 0);
  ASSERT_EQ(scanned.Sets.size(), 2u);
  EXPECT_NEAR((scanned.Sets[0] - june29) * 86400, 28, 3);
  EXPECT_NEAR((scanned.Sets[1] - june29 - 1) * 86400, -14, 3);

  GenerationSettings s = testing::ReferenceSettings(place);
  s.Method = GenerationMethod::Precise;
  s.WantSunData = s.WantSigns = s.WantDaylightSaving = false;
  s.StartDate = 2023y / June / 20;
  s.EndDate = 2023y / July / 10;
  int withoutRise = 0, withoutSet = 0;
  ExpectMoonLinesOfTheSky(s, "61 N", withoutRise, withoutSet);
  EXPECT_GE(withoutSet, 1);
  TempFolder folder;
  RunGeneration(s, folder / "precise.txt");
  const std::vector<MoonLine> lines = DecodeDataFile(ReadFile(folder / "precise.txt")).Moon;
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[9].Set, 0);    // 29 June, 00:00:28
  EXPECT_EQ(lines[10].Set, -1);  // 30 June, the 29th's 23:59:46
}

TEST(RunGeneration, ThePreciseSunTimesWhereTheZoneIsTwelveHoursFromTheSun) {
  // Where the zone's noon falls near the Sun's midnight, the Sun's transit
  // nearest the zone's noon once came before it on some days of the year and
  // after it on others, and the pieces read sunrise 12 h off. Every sunrise
  // and sunset the device reads must be one of the sky: the Sun's centre
  // crossing -0.833 degrees, rising or setting, within a few minutes.
  struct Case {
    const char* name;
    testing::PlaceAndZone place;
  };
  const auto at = [](int latitude, int longitude, Int16 zone) {
    return testing::PlaceAndZone{{ArcMinutes(latitude, 0), ArcMinutes(longitude, 0)}, zone};
  };
  const Case cases[] = {
      {"9 19 S 45 55 E, zone -9", {{-ArcMinutes(9, 19), ArcMinutes(45, 55)}, -9}},
      {"20 N 0 E, zone +12", at(20, 0, 12)},
      {"45 N 75 W, zone +7", at(45, -75, 7)},
      {"35 S 120 W, zone +5", at(-35, -120, 5)},
      {"40 N 170 E, zone -1", at(40, 170, -1)},
      {"30 S 100 E, zone -5", at(-30, 100, -5)},
      {"48 S 30 E, zone +14", at(-48, 30, 14)},
      {"10 N 0 E, zone -12", at(10, 0, -12)},
  };
  constexpr double Bound = 3.0 / 1440;  // days
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings(c.place);
    s.Method = GenerationMethod::Precise;
    s.WantMoonTimes = s.WantSigns = s.WantDaylightSaving = false;
    s.StartDate = 2025y / January / 1;
    s.EndDate = 2025y / December / 31;
    TempFolder folder;
    RunGeneration(s, folder / "precise.txt");
    const std::string bytes = ReadFile(folder / "precise.txt");
    tavren_file file;
    ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK) << c.name;
    const precise::Location place{s.Place.LatitudeDegrees(), s.Place.LongitudeDegrees()};
    const precise::Sky sky(DayNumberOfDate(s.StartDate) - 3, DayNumberOfDate(s.EndDate) + 3,
                           precise::SkyBodies::Sun);
    const auto above = [&](DayNumber t) {
      return precise::Altitude(sky, Sun, t, place) > DayEventAltitudes[SunriseEvent];
    };
    for (sys_days day{s.StartDate}; day <= sys_days{s.EndDate}; day += days{5}) {
      const year_month_day date{day};
      const std::string name = std::string(c.name) + " " + IsoDate(date);
      tavren_sun sun;
      ASSERT_EQ(tavren_sun_times(&file, ReaderDate(date), &sun), TAVREN_OK) << name;
      const DayNumber midnight = precise::ZoneMidnight(date, s.ZoneHours);
      const DayNumber rise = midnight + sun.minutes[TAVREN_SUNRISE] / 1440.0;
      const DayNumber set = midnight + sun.minutes[TAVREN_SUNSET] / 1440.0;
      EXPECT_TRUE(!above(rise - Bound) && above(rise + Bound))
          << name << ": sunrise read at minute " << sun.minutes[TAVREN_SUNRISE];
      EXPECT_TRUE(above(set - Bound) && !above(set + Bound))
          << name << ": sunset read at minute " << sun.minutes[TAVREN_SUNSET];
    }
  }
}

TEST(RunGeneration, ThePreciseSolsticeFiguresAreThoseOfTheSolsticeDays) {
  // Sydney on 21 December 2000, the day of the solstice there: sunrise 05:41
  // and sunset 20:05 summer time, as published. The reference method takes
  // the zone's hours as days and computes 1 January 2001.
  GenerationSettings s = testing::ReferenceSettings(testing::Sydney);
  s.Method = GenerationMethod::Precise;
  // The solstice times are fields of the start line, so they are written even with every block
  // off.
  s.WantSunData = s.WantMoonTimes = s.WantSigns = s.WantDaylightSaving = false;
  TempFolder folder;
  RunGeneration(s, folder / "ZAstro1.txt");
  const std::string bytes = ReadFile(folder / "ZAstro1.txt");
  tavren_file file;
  ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK);
  // The file holds standard time, one hour behind the published summer time: 05:41 becomes 04:41,
  // which is 281 minutes, and 20:05 becomes 19:05, which is 1145. One minute either way is allowed
  // for rounding.
  EXPECT_NEAR(file.start[TAVREN_START_DECEMBER_SUNRISE], 4 * 60 + 41, 1);
  EXPECT_NEAR(file.start[TAVREN_START_DECEMBER_SUNSET], 19 * 60 + 5, 1);
}

TEST(RunGeneration, ThePreciseMethodHasTheMoonrisesTheReferenceMisses) {
  // At Sydney the Moon rises at 00:33 on 25 January 2025; the reference
  // method's iteration misses it and gives the next day's rise.
  GenerationSettings s = testing::ReferenceSettings(testing::Sydney);
  s.WantSunData = s.WantSigns = s.WantDaylightSaving = false;
  s.StartDate = 2025y / January / 20;
  s.EndDate = 2025y / January / 30;
  TempFolder folder;
  RunGeneration(s, folder / "reference.txt");
  // A value of 1440 or more is the next day's rise. This pins down the reference method's miss, so
  // that the precise result of 33, which is 00:33, shows a real difference.
  EXPECT_GE(DeviceMoonrise(ReadFile(folder / "reference.txt"), 2025, 1, 25), 1440);
  s.Method = GenerationMethod::Precise;
  RunGeneration(s, folder / "precise.txt");
  EXPECT_EQ(DeviceMoonrise(ReadFile(folder / "precise.txt"), 2025, 1, 25), 33);
}

TEST(RunGeneration, APreciseMoonEventInTheDaysLastHalfMinuteStaysOnItsDay) {
  // The Moon rises at 23:59:52 on 30 December 2026 at 0° N 0° E, zone 0;
  // rounded to 24:00 the device would read it as the next day's rise.
  GenerationSettings s = testing::ReferenceSettings({{0, 0}, 0});
  s.WantSunData = s.WantSigns = s.WantDaylightSaving = false;
  s.Method = GenerationMethod::Precise;
  s.StartDate = 2026y / December / 28;
  s.EndDate = 2027y / January / 2;
  TempFolder folder;
  RunGeneration(s, folder / "precise.txt");
  // 1439 is 23:59, the last minute that still belongs to the day. Plain rounding of 23:59:52 would
  // give 1440.
  EXPECT_EQ(DeviceMoonrise(ReadFile(folder / "precise.txt"), 2026, 12, 30), 1439);
}

}  // namespace
}  // namespace tavren
