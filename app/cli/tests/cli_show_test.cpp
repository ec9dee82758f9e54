// tavren-cli show end to end: the device reader's times of a reference file on
// the clock, beside the exact times of either method, as text and JSON.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/cli/report.h"
#include "app/cli/tests/cli_run.h"
#include "app/settings_text.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/clock.h"
#include "calendar/daynumber.h"
#include "datafile/decode.h"
#include "datafile/read_file.h"
#include "reader/tavren_reader.h"
#include "testing/ephemeris.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using testing::CliRun;
using testing::RunTool;

// The path is text because RunTool takes its arguments as strings. The file runs from 2024-12-21
// to 2025-12-21, and show refuses a date outside that range.
std::string Reference() {
  return (std::filesystem::path(TAVREN_TEST_DATA) / "default-2024-12-21.txt").string();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The place is passed because show needs one to work out the exact column.
TEST(CliShow, PrintsTheDevicesTimesBesideTheExactOnes) {
  const CliRun r = RunTool({"show", Reference(), "--date", "2025-07-03", "--latitude", "41 23 N",
                            "--longitude", "2 11 E", "--method", "reference"});
  // Stops here when the run failed and prints its stderr, since the line checks below would then
  // only repeat one cause.
  ASSERT_EQ(r.code, 0) << r.err;
  // The min column is the device's time less the exact one, taken before the exact time is rounded
  // to the minute. The moonrise row shows it: 14:50 on both sides and yet +0.3, so the exact rise
  // is near 14:49.7.
  EXPECT_EQ(r.err, "");
  // Summer time: the file's standard-time minutes and the exact ones, plus one hour.
  for (const char* line :
       {"2025-07-03 Thursday\n", "  clock at 12:00: summer time, standard time +1 h\n",
        "             device  exact   min\n", "  sunrise     06:24  06:24   0.0\n",
        "  dusk -6°    21:59  22:00  -1.5\n", "  moonrise    14:50  14:50  +0.3\n"}) {
    // Matched with its spaces and line end, so a change of column width or any text added at the
    // end of a row fails here.
    EXPECT_TRUE(Contains(r.out, line)) << line << "\nin:\n" << r.out;
  }
}

TEST(CliShow, ExactTimesWithoutADeviceTimeAreOnTheClockToo) {
  // Without a sun block the device has no time to lend its summer hour.
  testing::TempFolder folder;
  const std::string noSun = (folder / "no-sun.txt").string();
  // The zone and the daylight-saving rules are left at their defaults, so the file still says when
  // summer time applies although it has no sun times.
  ASSERT_EQ(RunTool({"generate", "--no-sun", "--from", "2024-12-21", "--latitude", "41 23 N",
                     "--longitude", "2 11 E", "--output", noSun})
                .code,
            0);
  const CliRun r = RunTool({"show", noSun, "--date", "2025-07-03", "--latitude", "41 23 N",
                            "--longitude", "2 11 E", "--method", "reference"});
  ASSERT_EQ(r.code, 0) << r.err;
  // A dash stands for the device's time and the row ends after the exact one, as there is no
  // difference to give. The 06:24 is the same clock time as in the test above, so the summer hour
  // was added without a device time.
  EXPECT_TRUE(Contains(r.out, "  sunrise         —  06:24\n")) << r.out;
}

TEST(CliShow, JsonHoldsTheReadersMinutesAndTheLibrarysAcrossAClockChange) {
  // Summer time begins on 30 March 2025 at 02:00 standard time.
  const CliRun r =
      RunTool({"show", Reference(), "--from", "2025-03-29", "--to", "2025-03-31", "--latitude",
               "41 23 N", "--longitude", "2 11 E", "--json", "--method", "reference"});
  ASSERT_EQ(r.code, 0) << r.err;
  // This type sorts its keys, which does not matter for lookups. The comparison of the whole text
  // below parses again as ordered_json, because the keys must keep the order in which they were
  // written.
  const auto doc = nlohmann::json::parse(r.out);
  ASSERT_EQ(doc["days"].size(), 3u);
  // Written day by day, yet as one document's dump prints it.
  EXPECT_EQ(nlohmann::ordered_json::parse(r.out).dump(2) + "\n", r.out);

  // Kept in a variable of the whole test because tavren_parse gets only a pointer and a length.
  const std::string bytes = ReadDataFile(Reference());
  tavren_file file;
  ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK);
  // The expected exact times are computed from this place and zone, so they must stay equal to the
  // 41 23 N, 2 11 E passed above and to the zone of the reference file.
  const GenerationSettings place = testing::ReferenceSettings();
  for (int i = 0; i < 3; ++i) {
    const auto& day = doc["days"][i];
    // The days 29 to 31 all lie in March, so adding i never has to carry into the next month.
    const tavren_date date{2025, 3, 29 + i};
    tavren_sun sun;
    tavren_moon moon;
    ASSERT_EQ(tavren_sun_times(&file, date, &sun), TAVREN_OK);
    ASSERT_EQ(tavren_moon_times(&file, date, &moon), TAVREN_OK);
    const DayNumber noon = DayNumberAtNoon(static_cast<Int16>(29 + i), 3, 2025);
    // Made anew for each day, because the observer depends on the day number.
    const Observer o = MakeObserver(noon, place.Place);
    const DayEvents events = ComputeDayEvents(noon, Sun, o, place.ZoneHours);
    const auto& sunrise = day["times"]["sunrise"];
    EXPECT_EQ(sunrise["minutes"], sun.minutes[TAVREN_SUNRISE]) << i;
    // Events holds hours and index 2 is the sunrise, so an event at 5.5 becomes 330 minutes.
    EXPECT_DOUBLE_EQ(sunrise["exactMinutes"].get<double>(), 60 * events.Events[2].Time) << i;
    EXPECT_DOUBLE_EQ(sunrise["difference"].get<double>(),
                     sun.minutes[TAVREN_SUNRISE] - 60 * events.Events[2].Time)
        << i;
    // The clock adds the hour from the change on.
    const int shift = i == 0 ? 0 : 60;
    // The JSON minutes stay in standard time and only the clock text has the hour added: 350 on 30
    // March would be 410, shown as 06:50. A sunrise here is far from midnight, so the sum needs no
    // wrap at 24 hours.
    const int clock = sun.minutes[TAVREN_SUNRISE] + shift;
    EXPECT_EQ(sunrise["clock"], ClockText(clock / 60, clock % 60)) << i;
    // True on 30 March already, since the change at 02:00 comes before that day's noon, and before
    // its sunrise too.
    EXPECT_EQ(day["dstAtNoon"]["inForce"], i > 0) << i;
    // The Moon's minutes are the reader's own as well, without the summer hour.
    EXPECT_EQ(day["times"]["moonrise"]["minutes"], moon.rise) << i;
    EXPECT_EQ(day["times"]["moonset"]["minutes"], moon.set) << i;
  }
}

TEST(CliShow, TheMethodChoosesTheExactTimes) {
  // Sydney on 2025-01-25: the Moon rises at 00:33, which the reference
  // method misses (its line holds the next day's rise); the precise method's
  // times are the sky's, the almanacs' moonrise and sunrise at -0.833°.
  testing::TempFolder folder;
  const std::string file = (folder / "sydney.txt").string();
  const std::vector<std::string> place = {"--latitude", "33 52 S", "--longitude", "151 12 E"};
  std::vector<std::string> generate = {"generate", "--zone",     "+10",      "--from", "2025-01-20",
                                       "--to",     "2025-01-30", "--output", file};
  generate.insert(generate.end(), place.begin(), place.end());
  ASSERT_EQ(RunTool(generate).code, 0);

  // South is negative. The 60.0 keeps the division in floating point, as 52 / 60 in integers would
  // be 0 and move the place by almost a degree.
  const double latitude = -(33 + 52 / 60.0), longitude = 151.2;
  // Local midnight in zone +10 comes ten hours before midnight of the same date in universal time,
  // hence the subtraction of 10 / 24 of a day.
  const double midnight = DayNumberOf(25, 1, 2025, 0, 0, 0, 0, -1) - 10 / 24.0;
  // Minutes from the local midnight.
  const auto crossing = [&](const std::function<double(double)>& f) {
    // The function passed in must be zero at the event. The search covers one local day, and a day
    // without a crossing gives nullopt, which the assertion below catches before either value is
    // used.
    const auto t = reference::FirstCrossing(f, midnight, midnight + 1, true);
    return t ? std::optional<double>((*t - midnight) * 1440) : std::nullopt;
  };
  // Subtracting the sunrise altitude puts the zero at the moment the Sun reaches it. Index 2 is
  // the sunrise here as it is in Events.
  const auto sunrise = crossing([&](double t) {
    return reference::TopocentricAltitude(0, t, latitude, longitude) - DayEventAltitudes[2];
  });
  // Adding 34 / 60 puts the zero where the Moon's upper limb stands about 0.567° below the
  // horizon, the usual allowance for refraction.
  const auto moonrise = crossing([&](double t) {
    return reference::MoonUpperLimbAltitude(t, latitude, longitude) + 34.0 / 60;
  });
  ASSERT_TRUE(sunrise && moonrise);
  // Confirms the premise of the case, a rise within the first hour of the day, before any method
  // is judged by it.
  ASSERT_LT(*moonrise, 60);

  // The empty text stands for a run without --method, which must give the precise times.
  for (const std::string method : {"precise", "reference", ""}) {
    std::vector<std::string> args = {"show", file, "--date", "2025-01-25", "--json"};
    args.insert(args.end(), place.begin(), place.end());
    if (!method.empty()) args.insert(args.end(), {"--method", method});
    const CliRun r = RunTool(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    const auto& times = doc["days"][0]["times"];
    // A null here would make get throw, so a method that reports no rise at all fails the test
    // too.
    const double rise = times["moonrise"]["exactMinutes"].get<double>();
    const double sun = times["sunrise"]["exactMinutes"].get<double>();
    if (method == "reference") {
      EXPECT_EQ(doc["method"], "reference");
      // Minutes count from the midnight of the date shown, so a value above 1440 lies on the next
      // day.
      EXPECT_GT(rise, 1440) << "the reference method's line has the next day's rise";
      // Half a minute is five times the tolerance allowed to the precise method below, so one set
      // of times cannot pass for both.
      EXPECT_GT(std::fabs(sun - *sunrise), 0.5) << "its hour-angle rate puts sunrise late";
    } else {
      EXPECT_EQ(doc["method"], "precise") << "the default is the precise method";
      EXPECT_NEAR(rise, *moonrise, 0.1);
      EXPECT_NEAR(sun, *sunrise, 0.1);
    }
  }
}

TEST(CliShow, SaysWhatTheFileDoesNotHold) {
  // A Moon set below 0 belongs to the day before; after 2030 there is no
  // daylight saving; without the Moon's lines no Moon times.
  const std::string bytes = ReadDataFile(Reference());
  const DecodedDataFile decoded = DecodeDataFile(bytes);
  int daybefore = -1;
  // Stops at the first day whose set is negative. The -1 stays when there is none, and the
  // assertion after the loop then ends the test.
  for (std::size_t i = 0; i < decoded.Moon.size() && daybefore < 0; ++i) {
    if (decoded.Moon[i].Set < 0) daybefore = static_cast<int>(i);
  }
  ASSERT_GE(daybefore, 0);
  // Entry i of the Moon list belongs to the day i after the file's start, so the index found is
  // also the number of days to add.
  const auto date = DateOfDay(decoded.Start.StartDay + daybefore);
  const CliRun moon = RunTool({"show", Reference(), "--date", IsoDate(date)});
  ASSERT_EQ(moon.code, 0) << moon.err;
  EXPECT_TRUE(Contains(moon.out, "day before: no moonset on the date")) << moon.out;

  testing::TempFolder folder;
  const std::string lateFile = (folder / "late.txt").string();
  ASSERT_EQ(RunTool({"generate", "--from", "2030-12-20", "--to", "2031-01-10", "--no-moon",
                     "--output", lateFile})
                .code,
            0);
  // The date is within the file but past 2030, the last year with daylight-saving changes, so show
  // must succeed and say what it lacks.
  const CliRun late = RunTool({"show", lateFile, "--date", "2031-01-07"});
  ASSERT_EQ(late.code, 0) << late.err;
  EXPECT_TRUE(Contains(late.out,
                       "  clock: standard time (daylight saving: the file holds nothing "
                       "for that date)\n"))
      << late.out;
  // The missing block shows twice, as a dash in the row of the time and as a sentence about the
  // Moon.
  EXPECT_TRUE(Contains(late.out, "  moonrise        —\n")) << late.out;
  EXPECT_TRUE(Contains(late.out, "  Moon: the file has no such block\n")) << late.out;
}

// Without dates, today when the file holds it; a date the file does not hold
// is refused.
TEST(CliShow, ShowsTodayAndOnlyTheFilesDates) {
  const std::string dates = "the file's dates, 2024-12-21 to 2025-12-21";
  struct Case {
    LocalDateTime now;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> shown;  // the dates shown, first and last
    std::string err;
  };
  // The second case is the first instant of the first date, which the file must count as its own.
  // In the third, today lies outside the file: that is not an error, so everything is shown with
  // code 0 and a note on stderr. A date asked for outside the range is refused, and the message
  // names the option at fault.
  const Case cases[] = {
      {{2025, 7, 3, 9, 0, 0}, {}, 0, {"2025-07-03", "2025-07-03"}, ""},
      {{2024, 12, 21, 0, 0, 0}, {}, 0, {"2024-12-21", "2024-12-21"}, ""},
      {{2026, 1, 5, 9, 0, 0},
       {},
       0,
       {"2024-12-21", "2025-12-21"},
       "tavren-cli: today, 2026-01-05, lies outside the file's dates, so all of them are shown "
       "(2024-12-21 to 2025-12-21)\n"},
      {{2025, 7, 3, 9, 0, 0}, {"--all"}, 0, {"2024-12-21", "2025-12-21"}, ""},
      {{2025, 7, 3, 9, 0, 0},
       {"--date", "2025-12-22"},
       1,
       {},
       "tavren-cli: --date: 2025-12-22 lies outside " + dates + "\n"},
      {{2025, 7, 3, 9, 0, 0},
       {"--from", "2024-12-20", "--to", "2025-01-01"},
       1,
       {},
       "tavren-cli: --from: 2024-12-20 lies outside " + dates + "\n"},
      {{2025, 7, 3, 9, 0, 0},
       {"--from", "2025-12-01", "--to", "2026-01-01"},
       1,
       {},
       "tavren-cli: --to: 2026-01-01 lies outside " + dates + "\n"},
  };
  for (const Case& c : cases) {
    // Fixes today for this pass of the loop only. It has to exist before RunTool is called.
    const ScopedClockOverride clock(c.now);
    const CliRun r = RunTool(testing::Joined({"show", Reference()}, c.args));
    const std::string name = IsoDateText(c.now.Year, c.now.Month, c.now.Day) +
                             (c.args.empty() ? "" : " " + c.args.front());
    EXPECT_EQ(r.code, c.code) << name;
    EXPECT_EQ(r.err, c.err) << name;
    // No dates expected means a refused run, which must leave stdout empty.
    if (c.shown.empty()) {
      EXPECT_EQ(r.out, "") << name;
      continue;
    }
    // A blank line comes before each day, so the first one ends the heading and the last one
    // begins the final day. With a single day both searches find the same place. Ten characters
    // are the length of an ISO date.
    const std::size_t first = r.out.find("\n\n") + 2;
    const std::size_t last = r.out.rfind("\n\n") + 2;
    EXPECT_EQ(r.out.substr(first, 10), c.shown.front()) << name;
    EXPECT_EQ(r.out.substr(last, 10), c.shown.back()) << name;
  }
}

// The longest range a file holds is shown whole, its last Moon line read
// as the decoder reads it.
TEST(CliShow, ShowsTheLongestFileWhole) {
  testing::TempFolder folder;
  const std::string path = (folder / "ZAstro1.txt").string();
  // These dates are 32767 days apart, the most the Moon block allows. Both ends count, which gives
  // the 32768 entries expected below.
  const CliRun made =
      RunTool({"generate", "--from", "1910-04-15", "--to", "1999-12-31", "--output", path});
  ASSERT_EQ(made.code, 0) << made.err;
  const DecodedDataFile decoded = DecodeDataFile(ReadDataFile(path));
  ASSERT_EQ(decoded.Moon.size(), 32768u);

  const CliRun r = RunTool({"show", path, "--all"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "\n1910-04-15 Friday\n"));
  // Everything from here on belongs to the last day. Searching the whole output instead could
  // match the same moonrise time on another date.
  const std::size_t last = r.out.rfind("\n1999-12-31 Friday\n");
  ASSERT_NE(last, std::string::npos);
  const auto hhmm = [](int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return std::string(text);
  };
  const auto& moon = decoded.Moon.back();
  // hhmm is right only for minutes within the day, as 75 gives 01:15, and a time on a neighbouring
  // day would be printed differently. The decoded minutes need no summer hour, since the file's
  // changes begin in 2000.
  ASSERT_TRUE(moon.Rise >= 0 && moon.Rise < 1440 && moon.Set >= 0 && moon.Set < 1440);
  EXPECT_TRUE(Contains(r.out.substr(last), "  moonrise    " + hhmm(moon.Rise) + "\n"));
  EXPECT_TRUE(Contains(r.out.substr(last), "  moonset     " + hhmm(moon.Set) + "\n"));
}

TEST(CliShow, RefusesBadUsageAndDamagedFiles) {
  testing::TempFolder folder;
  const std::string damaged = (folder / "damaged.txt").string();
  // The start line holds one number, the five characters BCJB+, and ends at column 6. That is the
  // 2:6 in the message expected below.
  testing::WriteFile(damaged, "; INITS$\r\nBCJB+$\r\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // Code 2 marks options that do not go together, such as a latitude without a longitude or a
  // method without a place. Code 1 marks a value or a file that cannot be used.
  const Case cases[] = {
      {{"show", damaged}, 1, damaged + ":2:6: the start line ends after 1 number; it holds 11\n"},
      {{"show", Reference(), "--date", "2025-07-03", "--from", "2025-07-01", "--to", "2025-07-04"},
       2,
       ""},
      {{"show", Reference(), "--latitude", "41 23 N"}, 2, ""},
      {{"show", Reference(), "--all", "--date", "2025-07-03"}, 2, ""},
      {{"show", Reference(), "--method", "precise"}, 2, ""},
      {{"show", Reference(), "--latitude", "41 23 N", "--longitude", "2 11 E", "--method", "exact"},
       1,
       "tavren-cli: --method: \"exact\" is not a method: reference or precise\n"},
      {{"show", Reference(), "--from", "2025-07-04", "--to", "2025-07-01"},
       2,
       "tavren-cli: --to (2025-07-01) lies before --from (2025-07-04)\n"},
      {{"show", Reference(), "--date", "2025-02-30"},
       1,
       "tavren-cli: --date: \"2025-02-30\" is not a date of the calendar\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunTool(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.back() << "\n" << r.err;
    // An empty err leaves the message unchecked here, as those cases are only about the code and
    // the silent stdout.
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err) << c.args.back();
    }
    EXPECT_EQ(r.out, "") << c.args.back();
  }
}

}  // namespace
}  // namespace tavren
