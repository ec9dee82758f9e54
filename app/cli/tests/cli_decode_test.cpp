// Reading generated files back: the decoder gives back every value the block
// writers computed, and `tavren-cli decode` prints it as text and as JSON or
// refuses a damaged file with its position.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli/tests/cli_run.h"
#include "app/generation.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/decode.h"
#include "datafile/dst_block.h"
#include "datafile/encode.h"
#include "datafile/meanings.h"
#include "datafile/start_block.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

using testing::PlaceAndZone;

// Starts from the reference settings of a place and replaces only the date range and the four
// block switches, so whatever else a test relies on, such as ZoneHours, Place and DstRules, comes
// from ReferenceSettings. The four bools go in the order sun, daylight saving, signs, Moon.
GenerationSettings Settings(const PlaceAndZone& p, year_month_day from, year_month_day to, bool sun,
                            bool dst, bool signs, bool moon) {
  GenerationSettings s = testing::ReferenceSettings(p);
  s.StartDate = from;
  s.EndDate = to;
  s.WantSunData = sun;
  s.WantDaylightSaving = dst;
  s.WantSigns = signs;
  s.WantMoonTimes = moon;
  return s;
}

// The zone is a separate argument instead of being read from s because ExpectedStart asks for zone
// 0 and adds the hours itself, while the Sun and Moon tables pass s.ZoneHours. The observer is
// built anew for each day number.
DayEvents Events(const GenerationSettings& s, DayNumber d, Body body, Int16 zone) {
  return ComputeDayEvents(d, body, MakeObserver(d, s.Place), zone);
}

// The values of every block, computed here from the libraries the writers use.
StartLine ExpectedStart(const GenerationSettings& s) {
  // Gives sunrise and sunset near a solstice as whole minutes of zone time. With zone +10 the
  // December day becomes noon on 1 January 2001, and the 10 hours are then added to both zone 0
  // times before rounding.
  const auto solstice = [&s](double noon) {
    const DayNumber d = noon + s.ZoneHours;  // the zone's hours moved as whole days
    const DayEvents e = Events(s, d, Sun, 0);
    return std::pair{RoundToInt16(60 * (s.ZoneHours + e.Events[2].Time)),
                     RoundToInt16(60 * (s.ZoneHours + e.Events[3].Time))};
  };
  // h and l are December sunrise and sunset, t and u the June pair. They are already rounded to
  // minutes here, and the sine figures below must use these rounded values to agree with the file.
  const auto [h, l] = solstice(DayNumberAtNoon(22, 12, 2000));
  const auto [t, u] = solstice(DayNumberAtNoon(21, 6, 2000));
  const double halfPi = 0.5 * 3.14159265358979;
  // The day length in hours, divided by 12, is 1 at an equinox and gives a sine of 0; longer days
  // give a negative figure. With sunrise 319 and sunset 1227 the day lasts 908 minutes, so the
  // sine is about -0.399 and is stored as -40. A December day from 496 to 1045 gives about 0.364,
  // stored as 36, and the scale figure is 42 / 2.763, rounded to 15.
  const double sJ = std::sin(halfPi * (1 - (u - t) / 60.0 / 12));
  const double sD = std::sin(halfPi * (1 - (l - h) / 60.0 / 12));
  const Int16 start = WholeDayNumber(s.StartDate);
  return {start,
          WholeDayNumber(s.EndDate),
          start,
          static_cast<Int16>(s.ZoneHours * 60),
          h,
          l,
          t,
          u,
          RoundToInt16(100 * sJ),
          RoundToInt16(100 * sD),
          RoundToInt16(42 / (2 + std::fabs(sJ) + std::fabs(sD)))};
}

// Rebuilds the table of Sun times, one row per day from 1 March 2000, and fits it with line
// segments. The start date is fixed, so the result depends on the place and zone but not on the
// range in the settings.
SegmentTable ExpectedSun(const GenerationSettings& s) {
  SunTable table{};
  DayNumber d = DayNumberAtNoon(1, 3, 2000);
  for (auto& row : table) {
    const DayEvents e = Events(s, d, Sun, s.ZoneHours);
    // Column 0 holds the day number at midnight, half a day before the noon for which the events
    // are computed.
    row[0] = d - 0.5;
    for (int j = 1; j < SunTableColumns; ++j) {
      // The midpoint column has no event of its own. It is filled after this loop, because it
      // needs both the sunrise and the sunset column.
      if (j != MidpointColumn) row[j] = e.Events[EventOfColumn[j]].Time;
    }
    row[MidpointColumn] = 0.5 * (row[SunriseColumn] + row[SunsetColumn]);
    d += 1;
  }
  // The last argument grows by 1/60 hour, one minute, per round, and the first fit with fewer than
  // 20 segments wins. The count must start at 1 and rise by 1: a coarser start or step could
  // accept a different fit from the one in the file.
  for (int n = 1;; ++n) {
    SegmentTable fit = FitSegments(table, 0, SunTableRows - 1, n / 60.0);
    if (fit.SegmentCount < 20) return fit;
  }
}

// One line per day, both ends of the range included. An end date before the start gives a negative
// count, so the loop never runs and the list stays empty.
std::vector<MoonLine> ExpectedMoon(const GenerationSettings& s) {
  std::vector<MoonLine> lines;
  if (!s.WantMoonTimes) return lines;
  const int count = (sys_days{s.EndDate} - sys_days{s.StartDate}).count();
  DayNumber d =
      DayNumberOf(static_cast<Int16>(static_cast<unsigned>(s.StartDate.day())),
                  static_cast<Int16>(static_cast<unsigned>(s.StartDate.month())),
                  static_cast<Int16>(static_cast<int>(s.StartDate.year())), 12, 0, 0, 0, Gregorian);
  for (int i = 0; i <= count; ++i, d += 1) {
    const DayEvents e = Events(s, d, Moon, s.ZoneHours);
    // A rise before 0:00 is replaced by the next day's rise plus 24, and a set after 24:00 by the
    // previous day's set minus 24. A next-day rise at 1.0 is thus stored as 25 hours, 1500
    // minutes, and a set at 23.5 on the day before as -0.5 hours, -30 minutes. Both lookups use
    // day numbers outside the range at its ends, which is fine because they are computed, not read
    // from the list.
    double rise = e.Events[0].Time, set = e.Events[1].Time;
    if (rise < 0) rise = Events(s, d + 1, Moon, s.ZoneHours).Events[0].Time + 24;
    if (set > 24) set = Events(s, d - 1, Moon, s.ZoneHours).Events[1].Time - 24;
    lines.push_back({RoundToInt16(rise * 60), RoundToInt16(set * 60)});
  }
  return lines;
}

// Writes each case to memory, decodes it and compares every block with values computed separately
// above. Encoding the result again must give the same bytes, which shows that decoding loses
// nothing; the value checks are still needed, since an encoder and decoder sharing one mistake
// would pass the byte comparison.
TEST(DecodeRoundTrip, GivesBackTheValuesTheWritersComputed) {
  struct Case {
    const char* name;
    GenerationSettings settings;
  };
  using testing::Barcelona, testing::Sydney, testing::Samoa, testing::Wellington;
  using testing::NewYork, testing::Greenwich, testing::Tromso;
  // The cases mix hemispheres, zone signs and block switches so that each optional block is both
  // present and absent. The range of five days backwards gives a day count of -5 and no Moon
  // lines; the single day gives a count of 0 and one line.
  const Case cases[] = {
      {"north, zone +1, everything",
       Settings(Barcelona, 2024y / December / 21, 2025y / January / 10, true, true, true, true)},
      {"south, zone +10, everything",
       Settings(Sydney, 2025y / March / 1, 2025y / March / 15, true, true, true, true)},
      {"south, zone -12, no sun block",
       Settings(Samoa, 2030y / June / 1, 2030y / June / 8, false, true, true, true)},
      {"south, zone +12, sun and Moon",
       Settings(Wellington, 2000y / January / 1, 2000y / January / 3, true, false, false, true)},
      {"north, zone -5, end before start",
       Settings(NewYork, 2024y / December / 21, 2024y / December / 16, false, false, true, true)},
      {"far north, polar days",
       Settings(Tromso, 2024y / December / 21, 2024y / December / 31, true, false, false, true)},
      {"zone 0, one day",
       Settings(Greenwich, 2024y / February / 29, 2024y / February / 29, false, true, false, true)},
      {"every option off", Settings(Greenwich, 2024y / December / 21, 2025y / December / 21, false,
                                    false, false, false)},
  };
  for (const Case& c : cases) {
    const GenerationSettings& s = c.settings;
    ValidateSettings(s);
    DataFile file = DataFile::InMemory();
    WriteDataFile(file, s);
    const DecodedDataFile f = DecodeDataFile(file.Contents());
    EXPECT_EQ(EncodeDataFile(f), file.Contents()) << c.name;

    EXPECT_EQ(f.Start, ExpectedStart(s)) << c.name;
    EXPECT_EQ(DateOfDay(f.Start.StartDay), s.StartDate) << c.name;
    EXPECT_EQ(DateOfDay(f.Start.EndDay), s.EndDate) << c.name;

    // A wrong presence flag ends the whole test here, so later cases do not run. The blocks below
    // are dereferenced only when present.
    ASSERT_EQ(f.Sun.has_value(), s.WantSunData) << c.name;
    if (f.Sun) {
      const SegmentTable expected = ExpectedSun(s);
      EXPECT_EQ(f.Sun->SegmentCount, expected.SegmentCount) << c.name;
      EXPECT_EQ(f.Sun->Rows, expected.Rows) << c.name;
    }

    ASSERT_EQ(f.Dst.has_value(), s.WantDaylightSaving) << c.name;
    // The f.Dst test in the loop condition skips the loop when the block is absent, as the signs
    // loop does further down.
    for (int r = 0; f.Dst && r < DstRuleCount; ++r) {
      const ClockRule& rule = s.DstRules[r];
      const DstLine& line = (*f.Dst)[r];
      EXPECT_EQ(line.AtHour, rule.Hour) << c.name;
      EXPECT_EQ(line.NewHour, rule.NewHour) << c.name;
      for (int y = FirstTableYear; y <= LastTableYear; ++y) {
        const year_month_day date = rule.ChangeDate(y);
        // A change date is split into a base day shared by all years and an offset per year, both
        // counted from 1 March. For base 24 and offset 6 the sum is 30, which is 31 March.
        EXPECT_EQ(line.BaseDay + line.Offsets[y - FirstTableYear], DaysSinceMarch1(date))
            << c.name << " rule " << r << " " << y;
        EXPECT_EQ(DstChangeDate(line, y), date) << c.name << " rule " << r << " " << y;
      }
    }

    ASSERT_EQ(f.Signs.has_value(), s.WantSigns) << c.name;
    for (int y = 0; f.Signs && y < TableYears; ++y) {
      for (int k = 0; k < SignsPerYear; ++k) {
        // The search for sign k starts at noon on the first of month k + 3, so k = 0 starts in
        // March at longitude 0. The last two signs pass months 13 and 14 with the year unchanged.
        const SignMoment m = FindSunLongitude(DayNumberAtNoon(1, k + 3, FirstTableYear + y),
                                              k * SignLongitudeStep, s.ZoneHours);
        EXPECT_EQ((*f.Signs)[y][k].Day, m.Day) << c.name << " " << y << " " << k;
        EXPECT_EQ((*f.Signs)[y][k].Minutes, m.Minutes) << c.name << " " << y << " " << k;
      }
    }

    const int days = (sys_days{s.EndDate} - sys_days{s.StartDate}).count();
    // The stored count is the difference between the dates, one less than the number of lines for
    // a forward range: 365 goes with 366 lines. It is 0 when Moon times are switched off.
    EXPECT_EQ(f.MoonCount, s.WantMoonTimes ? days : 0) << c.name;
    EXPECT_EQ(f.Moon, ExpectedMoon(s)) << c.name;
  }
}

using testing::CliRun;
using testing::RunTool;

std::string ReferencePath(const char* name) {
  return (std::filesystem::path(TAVREN_TEST_DATA) / name).string();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Looks for fragments of the text output instead of comparing it whole. Entries ending in a line
// feed fix the line up to its end; the others, such as the piece count, leave the rest of the line
// open.
TEST(CliDecode, PrintsEveryBlockAsDatesAndTimes) {
  const CliRun r = RunTool({"decode", ReferencePath("default-2024-12-21.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Hand-read from the file's letters: "BCJB+", "CL+", "AO@+", "BH-"; sun "AFC+..."; DST 2002
  // is base 24 + 6 = 31 March; the 2000 equinox is "E@+AOB+"; the first Moon line "EIL+BNC+".
  for (const char* line : {
           "  first day              9122  2024-12-21\n",
           "  last day               9487  2025-12-21\n",
           "  zone                     60  +01:00\n",
           "  December sunrise        496  08:16\n",
           "  June sine figure        -40  -0.40\n",
           "  scale figure             15\n",
           "Sun block: 15 pieces,",
           "  Reference-year dates 2000-03-01 to 2001-03-02: every file's sun block covers this "
           "one year, whatever its range;",
           "  Reference years 2000 to 2030: every file's sign block covers them,",
           "  2000-03-01          05:55    06:11    06:27    06:59    07:26    13:04    18:41    "
           "19:09    19:41    19:57    20:13\n",
           "  2000-04-08    38    04:47    05:05    05:22    05:56    06:23    12:54    19:23    "
           "19:51    20:25    20:43    21:00\n",
           "Daylight-saving rule 1: base day 24 (25 March); at 02:00 the clock shows 03:00\n",
           "  2002  2002-03-31  Sunday     02:00 -> 03:00\n",
           "Daylight-saving rule 2: base day 238 (25 October); at 03:00 the clock shows 02:00\n",
           "  2000    0  2000-03-20 08:18\n",
           "Moon block: day count 365, 366 days from 2024-12-21 (local standard time)\n",
           "  2024-12-21  rise 23:56               set 12:19\n",
       }) {
    EXPECT_TRUE(Contains(r.out, line)) << line;
  }
}

// The file is written by hand with only a start block and a Moon block. Its first and last day are
// both 9122, so a single Moon line is enough. The letters are base 16 digits with @ as 0 and A as
// 1, followed by the sign: EML+ is 5, 13, 12, which makes 1500.
TEST(CliDecode, MarksMoonTimesOfTheNextDayAndTheDayBefore) {
  TempFolder folder;
  const std::string path = (folder / "moon.txt").string();
  // Rise 1500 ("EML+") is 01:00 of the next day, set -30 ("AN-") 23:30 of the day before.
  WriteFile(path,
            "; INITS$\r\nBCJB+BCJB+BCJB+CL+AO@+DAE+ACO+DLK+BH-BD+O+$\r\n"
            ";MOONS TotRise(3)|TotSet(3)-$\r\nEML+AN-$\r\n");
  const CliRun text = RunTool({"decode", path});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_TRUE(Contains(text.out, "  2024-12-21  rise 01:00 (next day)    set 23:30 (day before)\n"))
      << text.out;

  const CliRun json = RunTool({"decode", path, "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  const auto j = nlohmann::json::parse(json.out);
  // The raw value stays outside 0 to 1439, while time and daysMoved split it: 1500 - 1440 = 60
  // gives 01:00 with 1, and -30 + 1440 = 1410 gives 23:30 with -1.
  EXPECT_EQ(j["Moon"][0]["Rise"],
            nlohmann::json::parse(R"({"raw":1500,"time":"01:00","daysMoved":1})"));
  EXPECT_EQ(j["Moon"][0]["Set"],
            nlohmann::json::parse(R"({"raw":-30,"time":"23:30","daysMoved":-1})"));
  // Blocks missing from the file still appear as keys, with null as their value.
  EXPECT_TRUE(j["Sun"].is_null());
  EXPECT_TRUE(j["Dst"].is_null());
  EXPECT_TRUE(j["Signs"].is_null());
}

TEST(CliDecode, JsonHoldsRawValuesBesideTheirMeaning) {
  const CliRun r = RunTool({"decode", "--json", ReferencePath("south-2024-12-21.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["Start"]["StartDay"], nlohmann::json::parse(R"({"raw":9122,"date":"2024-12-21"})"));
  EXPECT_EQ(j["Start"]["ZoneMinutes"], nlohmann::json::parse(R"({"raw":600,"offset":"+10:00"})"));
  EXPECT_EQ(j["Sun"]["SegmentCount"], 14);
  EXPECT_EQ(j["Sun"]["Pieces"].size(), 14u);
  EXPECT_EQ(j["Sun"]["First"]["date"], "2000-03-01");
  EXPECT_EQ(j["Sun"]["ReferenceYear"],
            nlohmann::json::parse(R"({"from":"2000-03-01","to":"2001-03-02"})"));
  EXPECT_EQ(j["Sun"]["First"]["raw"].size(), 11u);
  // Years are indexed from 2000, so index 2 is 2002 and index 30 is 2030.
  EXPECT_EQ(j["Dst"][0]["Years"].size(), 31u);
  EXPECT_EQ(j["Dst"][0]["Years"][2]["date"], "2002-03-31");
  EXPECT_EQ(j["Dst"][0]["Years"][2]["weekday"], "Sunday");
  EXPECT_EQ(j["Signs"].size(), 31u);
  EXPECT_EQ(j["Signs"][30]["year"], 2030);
  EXPECT_EQ(j["Signs"][0]["entries"].size(), 12u);
  EXPECT_EQ(j["MoonCount"], nlohmann::json::parse(R"({"raw":365,"lines":366})"));
  // Must stop the test on a wrong size, because indexing a const JSON array past its end, as with
  // entry 365 below, is undefined.
  ASSERT_EQ(j["Moon"].size(), 366u);
  // "EGI+BFB+": 1401 and 610 minutes, worked out by hand.
  EXPECT_EQ(j["Moon"][0], nlohmann::json::parse(R"({"date":"2024-12-21",
      "Rise":{"raw":1401,"time":"23:21","daysMoved":0},
      "Set":{"raw":610,"time":"10:10","daysMoved":0}})"));
  EXPECT_EQ(j["Moon"][365]["date"], "2025-12-21");
}

TEST(CliDecode, RefusesADamagedFileWithItsPosition) {
  TempFolder folder;
  const std::string path = (folder / "ZAstro1.txt").string();
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const std::string reference = ReadFile(ReferencePath("default-2024-12-21.txt"));
  // Positions are line and column, both counted from 1. The eight characters of "; INITS$" put the
  // lone line feed at column 9.
  const Case cases[] = {
      {"LF-only line ends", "; INITS$\n",
       ":1:9: a line feed alone ends this line; lines end with CR LF"},
      {"empty file", "", ":1:1: the file is empty"},
      {"trailing text", reference + "$\r\n",
       ":422:1: text after the Moon block, which ends with the 366 lines its day count 365 "
       "announces"},
  };
  for (const Case& c : cases) {
    WriteFile(path, c.bytes);
    // Both output forms must fail alike: exit code 1, nothing on standard output, and one message
    // that begins with the path.
    for (const bool json : {false, true}) {
      const CliRun r = json ? RunTool({"decode", "--json", path}) : RunTool({"decode", path});
      EXPECT_EQ(r.code, 1) << c.name;
      EXPECT_EQ(r.out, "") << c.name;
      EXPECT_EQ(r.err, path + c.message + "\n") << c.name;
    }
  }
}

// Separates the two kinds of failure: a file that cannot be used gives exit code 1, a wrong
// command line gives 2.
TEST(CliDecode, MissingFileAndBadUsage) {
  TempFolder folder;
  const CliRun missing = RunTool({"decode", (folder / "none.txt").string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "tavren-cli: cannot open " + (folder / "none.txt").string() +
                             ": No such file or directory\n");
  const CliRun directory = RunTool({"decode", folder.Path().string()});
  EXPECT_EQ(directory.code, 1);
  EXPECT_EQ(directory.err, "tavren-cli: " + folder.Path().string() + " is a folder, not a file\n");
  // Larger than any data file: refused before it is read.
  const auto large = folder / "large.txt";
  WriteFile(large, "; INITS$\r\n");
  // Sets the length to 4 GiB without writing the content. The 1 has to be a wide type, since
  // shifting a 32-bit int by 32 is undefined.
  std::filesystem::resize_file(large, std::uintmax_t{1} << 32);
  const CliRun tooLarge = RunTool({"decode", large.string()});
  EXPECT_EQ(tooLarge.code, 1);
  EXPECT_EQ(tooLarge.err, "tavren-cli: cannot read " + large.string() +
                              ": it is larger than 1048576 bytes, which no data file is\n");
  for (const auto& args :
       {std::vector<std::string>{"decode"}, {"decode", "a", "b"}, {"decode", "--bogus", "a"}}) {
    const CliRun r = RunTool(args);
    EXPECT_EQ(r.code, 2) << args.size();
    // rfind with start position 0 can match only at the very beginning, so this checks the
    // message's prefix and leaves its wording free.
    EXPECT_EQ(r.err.rfind("tavren-cli: ", 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace tavren
