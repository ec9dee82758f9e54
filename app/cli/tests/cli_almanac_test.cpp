// The day, year and position commands end to end: their text and JSON against
// the libraries' own values, and their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/tests/cli_run.h"
#include "astronom/astronomy.h"
#include "calendar/daynumber.h"
#include "calendar/roman.h"
#include "calendar/rules.h"
#include "datafile/signs_block.h"
#include "testing/ephemeris.h"

namespace tavren {
namespace {

using nlohmann::json;

using testing::CliRun;
using testing::RunTool;

// Takes its arguments by value so that adding --json leaves the caller's list as it was. Because
// stderr has to be empty, a run that writes a notice there, as --tz does, must go through RunTool
// instead. Output that is not JSON makes json::parse throw, which googletest reports as a failure
// of the calling test.
json RunJson(std::vector<std::string> args) {
  args.push_back("--json");
  const CliRun r = RunTool(args);
  // The ASSERT_ macros return without a value and so cannot stand in a function that returns json.
  // A failed check here is recorded and the run goes on to the parse.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return json::parse(r.out);
}

// The line of `text` that starts with `start` (after leading blanks).
std::string LineStarting(const std::string& text, const std::string& start) {
  // The first match wins, and the line comes back with its leading blanks, so an expected row has
  // to spell out its indentation. Callers end a row number with a blank: "1 " would not pick up
  // row 10.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, start.size(), start) == 0) return line;
  }
  // No match gives an empty string. A comparison with a full row then fails, but a check that some
  // text is absent would pass, so such checks need a positive one beside them.
  return "";
}

// Compares the doubles exactly, with no tolerance: the digits the tool prints must parse back to
// the very value the library computed. It returns void because ASSERT_EQ needs that.
void ExpectSameEvents(const json& j, const DayEvents& expected, std::size_t count,
                      const std::string& what) {
  EXPECT_EQ(j["Transit"].get<double>(), expected.Transit) << what;
  // Stops before the loop indexes past a short array. It leaves only this helper; the calling test
  // carries on with its next line.
  ASSERT_EQ(j["Events"].size(), count) << what;
  for (std::size_t i = 0; i < count; ++i) {
    const json& e = j["Events"][i];
    const RiseSetEvent& x = expected.Events[i];
    const std::string row = what + " event " + std::to_string(i);
    // The altitude and the rise flag come from the index, not from the expected record. The Moon's
    // two events are held to the same first two entries as the Sun's.
    EXPECT_EQ(e["Altitude"].get<double>(), DayEventAltitudes[i]) << row;
    EXPECT_EQ(e["Rise"].get<bool>(), IsRiseEvent(i)) << row;
    EXPECT_EQ(e["Time"].get<double>(), x.Time) << row;
    EXPECT_EQ(e["Hour"].get<int>(), x.Hour) << row;
    EXPECT_EQ(e["Minute"].get<int>(), x.Minute) << row;
  }
}

TEST(DayCommand, JsonReadsBackTheLibraryValuesOfMidsummer2000) {
  const json j = RunJson(
      {"day", "2000-06-21", "--latitude", "41 23 N", "--longitude", "2 11 E", "--zone", "+1"});
  EXPECT_EQ(j["JulianDay"].get<double>(), JulianDay(21, 6, 2000, 0, Gregorian));
  EXPECT_EQ(j["JulianDayAtNoon"].get<double>(), JulianDay(21, 6, 2000, 0.5, Gregorian));
  EXPECT_EQ(j["ModifiedJulianDay"].get<double>(), ModifiedJulianDay(21, 6, 2000, 0, Gregorian));
  // Day number 1 is 0h of 1 January 2000, so 21 June of that leap year is 31 + 29 + 31 + 30 + 31 +
  // 21 = 173, and noon adds the half day.
  EXPECT_EQ(j["DayNumber"].get<double>(), 173.0);
  EXPECT_EQ(j["DayNumberAtNoon"].get<double>(), 173.5);
  EXPECT_EQ(j["DayOfWeek"].get<int>(), 3);
  EXPECT_EQ(j["WeekdayName"]["English"], "Wednesday");

  // The observer and the events are both computed for noon, 173.5. Using 173 here would give
  // another sidereal time, and the exact comparisons below would fail.
  const Observer place = MakeObserver(173.5, {ArcMinutes(41, 23), ArcMinutes(2, 11)});
  EXPECT_EQ(j["Observer"]["LocalSiderealTime"].get<double>(), place.LocalSiderealTime);
  const DayEvents sun = ComputeDayEvents(173.5, Sun, place, 1);
  ExpectSameEvents(j["Sun"], sun, 12, "Sun");
  ExpectSameEvents(j["Moon"], ComputeDayEvents(173.5, Moon, place, 1), 2, "Moon");

  // The worked example of the rise/set method: this place, zone +1, 2000 June 21.
  const json& e = j["Sun"]["Events"];
  // The checks above only show that tool and library agree with each other. These fixed numbers
  // also catch a change in the library itself.
  EXPECT_NEAR(j["Sun"]["Transit"].get<double>(), 12.8838362294, 1e-9);
  EXPECT_NEAR(e[0]["Time"].get<double>(), 5.4071224568, 1e-9);
  EXPECT_EQ(e[0]["Hour"], 5);
  EXPECT_EQ(e[0]["Minute"], 24);
  EXPECT_NEAR(e[3]["Time"].get<double>(), 20.4501484371, 1e-9);
  EXPECT_NEAR(e[10]["Time"].get<double>(), 3.1640133209, 1e-9);
  EXPECT_EQ(e[11]["Hour"], 22);
  EXPECT_EQ(e[11]["Minute"], 36);

  // The lunation too is that of noon, the same instant as the observer's.
  const LunationInfo lunation = Lunation(173.5);
  EXPECT_EQ(j["Lunation"]["Age"].get<double>(), lunation.Age);
  EXPECT_EQ(j["Lunation"]["NewMoon"].get<double>(), lunation.NewMoon);
  EXPECT_EQ(j["Lunation"]["NextNewMoon"].get<double>(), lunation.NextNewMoon);
  EXPECT_EQ(j["Lunation"]["FullMoon"].get<double>(), lunation.FullMoon);
  Int16 d = 0, m = 0, y = 0, h = 0, mi = 0;
  // CalendarDate fills its arguments by reference in the order day, month, year, hour, minute. The
  // 1 is the zone, so the expected date is local, as LunationDates has it.
  CalendarDate(lunation.NewMoon, d, m, y, h, mi, 1, Gregorian);
  const json& local = j["LunationDates"]["NewMoon"];
  // Both sides are put in the order year, month, day, hour, minute, so a single failure message
  // shows the whole date.
  EXPECT_EQ(std::vector<int>(
                {local["year"], local["month"], local["day"], local["hour"], local["minute"]}),
            std::vector<int>({y, m, d, h, mi}));
}

TEST(DayCommand, TextShowsTheEventsInAlignedRows) {
  // The date is given in another form than in the test before, and the header must still write it
  // as 2000-06-21. The place and zone left out come out as the ones that test spelled out, hence
  // the same numbers.
  const CliRun r = RunTool({"day", "21-Jun-2000"});  // the window's place and zone
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(LineStarting(r.out, "Day "),
            "Day 2000-06-21 (Gregorian) at 41° 23' N, 2° 11' E, zone +1 h");
  EXPECT_EQ(LineStarting(r.out, "Transit"), "  Transit  12.8838362294 h  12:53");
  EXPECT_EQ(LineStarting(r.out, "0 "), "   0        0°  rise    5.4071224568  05:24");
  // Minutes are cut, not rounded: 0.1640133209 h is 9.84 minutes and shows as 03:09.
  EXPECT_EQ(LineStarting(r.out, "10 "), "  10      -18°  rise    3.1640133209  03:09");
  // The Roman count includes both ends: from 21 June to 1 July is 30 - 21 + 2 = 11 days.
  EXPECT_EQ(LineStarting(r.out, "Spanish"),
            "  Spanish  Miércoles  11º día antes de las Calendas de Julio");
}

// With rules the clock adds the summer hour to the standard times, and each
// time says its offset; in winter clock and standard agree.
TEST(DayCommand, RulesGiveClockTimesWithTheirOffset) {
  // Each rule states the clock reading before and after the change, so the size of the summer hour
  // follows from the rule's two times.
  const std::vector<std::string> rules = {"--dst1", "Last Sunday of March at 02:00 is 03:00",
                                          "--dst2", "Last Sunday of October at 03:00 is 02:00"};
  struct Case {
    const char* date;
    const char* sunrise;  // the row of event 2, the -0.833 degree sunrise
  };
  // 3 July lies between the changes of 30 March and 26 October, so 05:23 standard reads 06:23 on
  // the clock at UT +2 h. 15 January lies outside them, and both columns read 08:15. The decimal
  // hour stays standard time in both rows.
  const Case cases[] = {
      {"2025-07-03", "   2   -0.833°  rise    5.3997450915     05:23  06:23  UT +2 h"},
      {"2025-01-15", "   2   -0.833°  rise    8.2625339933     08:15  08:15  UT +1 h"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"day", c.date};
    args.insert(args.end(), rules.begin(), rules.end());
    const CliRun r = RunTool(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(LineStarting(r.out, "2 "), c.sunrise) << c.date;
    // The rules are printed as the dates they give in the year asked for. Both cases fall in 2025,
    // so one header serves summer and winter.
    EXPECT_EQ(LineStarting(r.out, "Clock times"),
              "Clock times follow the rules (2025-03-30 at 02:00 is 03:00, 2025-10-26 at 03:00 "
              "is 02:00) and say their offset; Standard is standard time, UT +1 h.")
        << c.date;
  }
  // Without rules the times are standard time, and the header says so.
  const CliRun plain = RunTool({"day", "2025-07-03"});
  EXPECT_EQ(LineStarting(plain.out, "All times"),
            "All times are standard time, UT +1 h: no summer hour is added (--tz, or --dst1 and "
            "--dst2, give clock times).");
  // The same decimal time as in the run with rules, but the row has neither a clock column nor an
  // offset.
  EXPECT_EQ(LineStarting(plain.out, "2 "), "   2   -0.833°  rise    5.3997450915  05:23");

  // --tz brings zone, rules and place; JSON carries the clock beside the record.
  const CliRun zone = RunTool({"day", "2025-07-03", "--tz", "Europe/Madrid", "--json"});
  ASSERT_EQ(zone.code, 0) << zone.err;
  EXPECT_NE(zone.err.find("tavren-cli: --tz Europe/Madrid: place 40 24 N, 3 41 W"),
            std::string::npos)
      << zone.err;
  const json j = json::parse(zone.out);
  // 3 41 W becomes -3 whole degrees: west is negative, and the sign is carried by the degrees.
  EXPECT_EQ(j["Place"]["LongitudeDegrees"], -3);
  const json& sunrise = j["Sun"]["Events"][2];
  // Hour and Minute beside Clock keep the standard time. Adding 1 without wrapping at 24 is enough
  // here because this is a sunrise.
  EXPECT_EQ(sunrise["Clock"]["Hour"], sunrise["Hour"].get<int>() + 1);
  EXPECT_EQ(sunrise["Clock"]["Minute"], sunrise["Minute"]);
  EXPECT_EQ(sunrise["Clock"]["OffsetHours"], 2);
  EXPECT_EQ(j["DaylightSaving"]["Changes"][0], "2025-03-30 at 02:00 is 03:00");
}

// North of about 48.5 degrees in midsummer the Sun stays above -12 degrees; the
// library's Time is then 12 + zone, which must not be shown as an event.
TEST(DayCommand, EventsThatDoNotHappenAreShownAsSuch) {
  const std::vector<std::string> args = {"day",         "2000-06-21", "--latitude", "60 0 N",
                                         "--longitude", "0 0 E",      "--zone",     "0"};
  const CliRun text = RunTool(args);
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(LineStarting(text.out, "4 "), "   4       -6°  rise    0.8475185979  00:50");
  for (const char* row : {"6 ", "7 ", "8 ", "9 ", "10 ", "11 "}) {
    const std::string line = LineStarting(text.out, row);
    // "above -1" is the common beginning of the altitudes in these rows, such as -12 and -18. This
    // check also guards the two below, which would pass on an empty line if the row were not
    // found.
    EXPECT_NE(line.find("above -1"), std::string::npos) << row << ": " << line;
    EXPECT_EQ(line.find("12:00"), std::string::npos) << row << ": " << line;
    EXPECT_EQ(line.find("12.0"), std::string::npos) << row << ": " << line;
  }
  EXPECT_NE(LineStarting(text.out, "10 ").find("no rise: above -18° all day"), std::string::npos);

  // The JSON keeps the record as the data file receives it, with its outcome.
  const json j = RunJson(args);
  // Unlike the text, the JSON still holds 12 + zone in Time and Hour, here 12 + 0. A reader of the
  // JSON has to look at Outcome before using the time.
  for (int i = 6; i < 12; ++i) {
    const json& e = j["Sun"]["Events"][i];
    EXPECT_EQ(e["Outcome"], "AlwaysAbove") << i;
    EXPECT_EQ(e["Time"].get<double>(), 12.0) << i;
    EXPECT_EQ(e["Hour"], 12) << i;
  }
  EXPECT_EQ(j["Sun"]["Events"][4]["Outcome"], "Settled");

  // Polar night for the Moon, polar day for the Sun: no transit was computed.
  const CliRun polar = RunTool({"day", "2000-06-21", "--latitude", "80 0 N"});
  ASSERT_EQ(polar.code, 0) << polar.err;
  EXPECT_NE(polar.out.find("no rise: below 0° all day"), std::string::npos);
  EXPECT_NE(polar.out.find("no set: above 0° all day"), std::string::npos);
  // A transit that was not computed shows as a dash, not as a number that could be taken for a
  // time.
  EXPECT_NE(polar.out.find("Transit  —"), std::string::npos);
}

TEST(DayCommand, RomanDatesAndWeekdaysInTheChosenLanguages) {
  // The language is held twice: `lang` is the code given to --lang, `language` the key under which
  // the JSON files the text.
  struct Case {
    std::string date, lang, language, weekday, roman;
  };
  // From the worked examples of the Roman-style dates; the weekdays are those of
  // the calendar (14 January and 25 February 2000 were Fridays).
  const Case cases[] = {
      {"2000-01-14", "ca", "Catalan", "Divendres", "19è dia abans de les Calendes de Febrer"},
      {"2000-01-14", "es", "Spanish", "Viernes", "19º día antes de las Calendas de Febrero"},
      {"2000-01-14", "en", "English", "Friday", "19th day before Calendae of February"},
      {"2000-02-25", "ca", "Catalan", "Divendres", "6è dia abans de les Calendes de Març"},
      {"2000-02-25", "es", "Spanish", "Viernes", "6º día antes de las Calendas de Marzo"},
      {"2000-02-25", "en", "English", "Friday", "6th day before Calendae of March"},
  };
  // The day counts include both ends: 14 January gives 31 - 14 + 2 = 19, and 25 February of the
  // leap year 2000 gives 29 - 25 + 2 = 6.
  for (const Case& c : cases) {
    const json j = RunJson({"day", c.date, "--lang", c.lang});
    // With --lang the object holds that one language and no other. Without it, as checked after
    // the loop, the three languages stand side by side.
    EXPECT_EQ(j["RomanDateText"].size(), 1u) << c.date << " " << c.lang;
    EXPECT_EQ(j["RomanDateText"][c.language], c.roman) << c.date << " " << c.lang;
    EXPECT_EQ(j["WeekdayName"][c.language], c.weekday) << c.date << " " << c.lang;
  }
  const json all = RunJson({"day", "2000-02-25"});
  for (const Case& c : cases) {
    if (c.date == "2000-02-25") {
      EXPECT_EQ(all["RomanDateText"][c.language], c.roman) << c.lang;
    }
  }
}

TEST(YearCommand, CyclesAndEasterOfBothCalendars) {
  // By hand for 2025: the golden number is 2025 mod 19 + 1 = 12, the solar cycle (2025 + 9) mod 28
  // = 18, and the Julian epact 11 * (12 - 1) mod 30 = 1. `same` lists the following years with the
  // same calendar: a common year repeats after steps of 6 or 11 years, as 2025, 2031, 2042, 2053,
  // and the leap year 2000 after 28.
  struct Case {
    int year;
    bool leap;
    int golden, solar, epactGregorian, epactJulian;
    // A julianDay of 0 means that the row has no worked Julian Easter; the check against it is
    // then skipped.
    int easterDay, easterMonth, julianDay, julianMonth;
    std::string same;
  };
  // 2000 and the Gregorian epacts and Easters of 2025 and 1954: the worked
  // examples of the calendar cycles and the Easter rule. The other golden
  // numbers, solar cycles, Julian epacts and repeat years follow by hand from
  // their rules; the Julian Easters of 2025 and 1954 are the library's,
  // computed below.
  const Case cases[] = {
      {2000, true, 6, 21, 24, 25, 23, 4, 17, 4, "2028"},
      {2025, false, 12, 18, 30, 1, 20, 4, 0, 0, "2031-2042-2053"},
      {1954, false, 17, 3, 25, 26, 18, 4, 0, 0, "1965-1971-1982"},
  };
  for (const Case& c : cases) {
    const json j = RunJson({"year", std::to_string(c.year)});
    const std::string y = std::to_string(c.year);
    EXPECT_EQ(j["IsLeapYear"].get<bool>(), c.leap) << y;
    EXPECT_EQ(j["GoldenNumber"], c.golden) << y;
    EXPECT_EQ(j["SolarCycle"], c.solar) << y;
    EXPECT_EQ(j["Epact"]["Gregorian"], c.epactGregorian) << y;
    // The Julian epact is compared with the library and then with the hand value, so a failure
    // tells whether the tool or the library's rule has moved.
    EXPECT_EQ(j["Epact"]["Julian"], Epact(c.year, Julian)) << y;
    EXPECT_EQ(j["Epact"]["Julian"], c.epactJulian) << y;
    EXPECT_EQ(j["EasterDate"]["Gregorian"]["day"], c.easterDay) << y;
    EXPECT_EQ(j["EasterDate"]["Gregorian"]["month"], c.easterMonth) << y;
    Int16 day = 0, month = 0;
    // Fills day and month by reference. The tool is held to this result in every row, whether or
    // not the row has a worked date.
    EasterDate(c.year, day, month, Julian);
    EXPECT_EQ(j["EasterDate"]["Julian"]["day"], day) << y;
    EXPECT_EQ(j["EasterDate"]["Julian"]["month"], month) << y;
    if (c.julianDay) {
      // Packs day and month into one number, so 17 April becomes 1704 and one comparison covers
      // both.
      EXPECT_EQ(day * 100 + month, c.julianDay * 100 + c.julianMonth) << y;
    }
    EXPECT_EQ(j["SameCalendarYears"], c.same) << y;
  }
  const CliRun text = RunTool({"year", "2025"});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(LineStarting(text.out, "EasterDate, Gregorian"),
            "EasterDate, Gregorian      2025-04-20");
  // The JSON gives the plain 30 for 2025; the text adds a note that 30 stands for the zero epact.
  EXPECT_EQ(LineStarting(text.out, "Epact, Gregorian"),
            "Epact, Gregorian                   30  (30: the zero epact)");
}

TEST(YearCommand, SunMomentsAreTheSignSearchOfTheDataFile) {
  const json j = RunJson({"year", "1954", "--zone", "-5"});
  // Has to stop the test on another size, as the loop below reads twelve entries by index.
  ASSERT_EQ(j["SunLongitudes"].size(), 12u);
  for (int k = 0; k < 12; ++k) {
    const json& m = j["SunLongitudes"][k];
    // The search for 30 * k degrees starts at noon on the first of month k + 3, so 0 degrees is
    // sought from 1 March. For k = 10 and 11 the month passed is 13 and 14 of the same year, which
    // DayNumberAtNoon has to accept.
    const DayNumber start = DayNumberAtNoon(1, k + 3, 1954);
    const SignMoment ut = FindSunLongitude(start, 30.0 * k, 0);
    // The zoned moment is a search of its own with the zone passed in, not the UT result shifted
    // by the test.
    const SignMoment zoned = FindSunLongitude(start, 30.0 * k, -5);
    EXPECT_EQ(m["TargetLongitude"].get<double>(), 30.0 * k) << k;
    EXPECT_EQ(m["Start"].get<double>(), start) << k;
    EXPECT_EQ(m["UT"]["Day"], ut.Day) << k;
    EXPECT_EQ(m["UT"]["Minutes"], ut.Minutes) << k;
    EXPECT_EQ(m["Zone"]["Day"], zoned.Day) << k;
    EXPECT_EQ(m["Zone"]["Minutes"], zoned.Minutes) << k;
  }
  // Before 2000 the day is truncated toward zero, so the minutes are negative;
  // the text tells the civil moment: computed independently in the test, the
  // 1954 equinox lies 1217 minutes before 0h UT of day -16720, 20 March 22:43
  // at zone -5.
  EXPECT_EQ(j["SunLongitudes"][0]["UT"]["Minutes"], -1217);
  const CliRun text = RunTool({"year", "1954", "--zone", "-5"});
  // The row traced: day -16720 begins on 22 March at 0h UT, and 1217 minutes before that is 21
  // March 03:43. Zone -5 takes off another 300 minutes, giving -1517 on the same day number, which
  // is 20 March 22:43.
  EXPECT_EQ(LineStarting(text.out, "0°"),
            "         0°     -16740.5  -16720       -1217  1954-03-21 03:43              -1517  "
            "1954-03-20 22:43");

  // With rules each moment also shows on the clock: the June solstice in
  // summer time, the December one in standard time.
  const CliRun clock = RunTool({"year", "2025", "--dst1", "Last Sunday of March at 02:00 is 03:00",
                                "--dst2", "Last Sunday of October at 03:00 is 02:00"});
  ASSERT_EQ(clock.code, 0) << clock.err;
  // The three columns are the standard time, the clock time and its offset. 03:27 becomes 04:27 in
  // June, while in December the two readings agree.
  EXPECT_NE(LineStarting(clock.out, "90°").find("2025-06-21 03:27  2025-06-21 04:27  UT +2 h"),
            std::string::npos)
      << clock.out;
  EXPECT_NE(LineStarting(clock.out, "270°").find("2025-12-21 15:58  2025-12-21 15:58  UT +1 h"),
            std::string::npos)
      << clock.out;
  EXPECT_NE(LineStarting(RunTool({"year", "2025"}).out, "Sun at").find("is standard time"),
            std::string::npos);

  // Outside the 16-bit day numbers the calendar part stands alone.
  const json early = RunJson({"year", "1800"});
  EXPECT_TRUE(early["SunLongitudes"].is_null());
  EXPECT_EQ(early["EasterDate"]["Gregorian"]["day"], 13);
}

// Every field of the record under its own name, as a JSON pointer.
std::vector<std::pair<std::string, double>> Fields(const BodyPosition& p) {
  const OrbitalElements& e = p.Elements;
  // The paths start at the record's own object, so they are looked up in j["BodyPosition"] and not
  // in the whole reply. A field added to the record is compared only once it is listed here.
  return {{"/BodyIndex", p.BodyIndex},
          {"/Elements/N", e.N},
          {"/Elements/i", e.i},
          {"/Elements/w", e.w},
          {"/Elements/a", e.a},
          {"/Elements/e", e.e},
          {"/Elements/M", e.M},
          {"/Elements/L", e.L},
          {"/Elements/E", e.E},
          {"/Distance", p.Distance},
          {"/TrueAnomaly", p.TrueAnomaly},
          {"/Equatorial/X", p.Equatorial.X},
          {"/Equatorial/Y", p.Equatorial.Y},
          {"/Equatorial/Z", p.Equatorial.Z},
          {"/RightAscension", p.RightAscension},
          {"/Declination", p.Declination},
          {"/Ecliptic/X", p.Ecliptic.X},
          {"/Ecliptic/Y", p.Ecliptic.Y},
          {"/Ecliptic/Z", p.Ecliptic.Z},
          {"/EclipticLongitude", p.EclipticLongitude},
          {"/EclipticLatitude", p.EclipticLatitude},
          {"/ApparentDiameter", p.ApparentDiameter},
          {"/PhaseAngle", p.PhaseAngle},
          {"/Elongation", p.Elongation},
          {"/Phase", p.Phase},
          {"/Magnitude", p.Magnitude}};
}

// The same list for the topocentric record. The overload is chosen by the record's type, so a
// caller passes either result straight on to ExpectFields.
std::vector<std::pair<std::string, double>> Fields(const TopocentricCoords& t) {
  return {{"/HourAngle", t.HourAngle},
          {"/GeocentricAltitude", t.GeocentricAltitude},
          {"/Azimuth", t.Azimuth},
          {"/Altitude", t.Altitude},
          {"/GeocentricLatitude", t.GeocentricLatitude},
          {"/TopocentricRightAscension", t.TopocentricRightAscension},
          {"/TopocentricDeclination", t.TopocentricDeclination}};
}

// Goes one way only: each listed field must be in the JSON with exactly this value, while extra
// JSON fields pass unnoticed.
void ExpectFields(const json& j, const std::vector<std::pair<std::string, double>>& fields,
                  const std::string& what) {
  for (const auto& [pointer, value] : fields) {
    // at() throws when the path does not exist, so a renamed or dropped field ends the test with
    // an error instead of being read as something else.
    EXPECT_EQ(j.at(json::json_pointer(pointer)).get<double>(), value) << what << pointer;
  }
}

TEST(PositionCommand, RecordsOfDayNumberZeroReadBackExactly) {
  // The Sun's place serves twice: as the expected record of the first case and as an input to the
  // positions of the other bodies.
  const BodyPosition sun = SunPosition(0);
  const Observer place = MakeObserver(0, {ArcMinutes(41, 23), ArcMinutes(2, 11)});
  // Two kinds of check per body: `expected` is the library's record, compared exactly, and
  // `reference` holds worked numbers, compared within 1e-9. The first ties the tool to the
  // library, the second ties the library to the published method.
  struct Case {
    std::vector<std::string> args;
    BodyPosition expected;
    std::vector<std::pair<std::string, double>> reference;
  };
  // Day number 0 at this place: the worked examples of the Sun's and the Moon's
  // positions, the topocentric correction and the lunation.
  const Case cases[] = {
      {{"sun"},
       sun,
       {{"/BodyPosition/Distance", 0.98333211217},
        {"/BodyPosition/TrueAnomaly", -4.0877839592},
        {"/BodyPosition/EclipticLongitude", 278.8526160408},
        {"/BodyPosition/RightAscension", 279.6344918709},
        {"/BodyPosition/Declination", -23.1437129325},
        {"/TopocentricCoords/HourAngle", 181.5362414624},
        {"/TopocentricCoords/Azimuth", 4.5065379462},
        {"/TopocentricCoords/Altitude", -71.7158185954}}},
      {{"Moon"},
       BodyPositionOf(Moon, 0, sun, -1),
       {{"/BodyPosition/Distance", 62.1985908653},
        {"/BodyPosition/EclipticLongitude", 205.1193895348},
        {"/BodyPosition/EclipticLatitude", 5.1726534136},
        {"/BodyPosition/RightAscension", 205.1701963599},
        {"/BodyPosition/Declination", -4.9021016966},
        {"/BodyPosition/Elongation", 73.8012996743},
        {"/BodyPosition/PhaseAngle", 106.1987003257},
        {"/BodyPosition/Phase", 0.3605153385},
        {"/BodyPosition/ApparentDiameter", 1807.4686007506},
        {"/BodyPosition/Magnitude", -9.4176420251},
        {"/TopocentricCoords/GeocentricLatitude", 41.1924645261},
        {"/TopocentricCoords/HourAngle", 256.0005369734},
        {"/TopocentricCoords/GeocentricAltitude", -13.7480436562},
        {"/TopocentricCoords/Azimuth", 84.3744393591},
        {"/TopocentricCoords/Altitude", -14.6243034448},
        {"/TopocentricCoords/TopocentricRightAscension", 205.8446433273},
        {"/TopocentricCoords/TopocentricDeclination", -5.4916889013},
        {"/Lunation/Age", 23.4767115266},
        {"/Lunation/NewMoon", 2451520.0232884735},
        {"/Lunation/FullMoon", 2451534.7885829},
        {"/Lunation/NextNewMoon", 2451549.5538773267}}},
  };
  for (const Case& c : cases) {
    // Passes no --zone, which is accepted only together with --at; a day number already fixes the
    // instant.
    std::vector<std::string> args = {"position",   c.args[0], "--day-number", "0",
                                     "--latitude", "41 23 N", "--longitude",  "2 11 E"};
    const json j = RunJson(args);
    ExpectFields(j["BodyPosition"], Fields(c.expected), c.args[0]);
    ExpectFields(j["TopocentricCoords"], Fields(TopocentricPosition(c.expected, place)), c.args[0]);
    EXPECT_EQ(j["Observer"]["LocalSiderealTime"].get<double>(), place.LocalSiderealTime);
    // These paths start at the root of the reply, unlike those of Fields, because they also reach
    // into TopocentricCoords and Lunation.
    for (const auto& [pointer, value] : c.reference) {
      EXPECT_NEAR(j.at(json::json_pointer(pointer)).get<double>(), value, 1e-9)
          << c.args[0] << pointer;
    }
  }
  const json moon = RunJson({"position", "moon", "--day-number", "0"});
  // Day number 0 is Julian Day 2451543.5, so the age must be 2451543.5 - 2451520.0232884735 =
  // 23.4767115 days.
  const LunationInfo lunation = Lunation(0);
  EXPECT_EQ(moon["Lunation"]["Age"].get<double>(), lunation.Age);
  EXPECT_EQ(moon["Lunation"]["FullMoon"].get<double>(), lunation.FullMoon);
  // Without a place there are no topocentric values at all: unlike the day command, this one falls
  // back on no default place.
  EXPECT_FALSE(moon.contains("TopocentricCoords"));
}

TEST(PositionCommand, PlanetsGeocentricOrHeliocentricAndLocalTimes) {
  const BodyPosition sun = SunPosition(0);
  // Day number 0: the worked examples of the planets' positions.
  const json mars = RunJson({"position", "mars", "--day-number", "0", "--heliocentric"});
  // The last argument picks the centre: 0 stops at the heliocentric place, -1 goes on to the
  // geocentric one, as for Saturn below.
  ExpectFields(mars["BodyPosition"], Fields(BodyPositionOf(Mars, 0, sun, 0)), "mars");
  EXPECT_NEAR(mars["BodyPosition"]["Distance"].get<double>(), 1.3903581702, 1e-10);
  EXPECT_NEAR(mars["BodyPosition"]["EclipticLongitude"].get<double>(), 358.5095163378, 1e-9);
  // This 0.0 means "not computed", not a brightness: the magnitude comes from the geocentric step.
  // The text output shows a dash for it, as checked at the end of this test.
  EXPECT_EQ(mars["BodyPosition"]["Magnitude"].get<double>(), 0.0);
  EXPECT_FALSE(mars["Geocentric"].get<bool>());

  const json saturn = RunJson({"position", "saturn", "--day-number", "0"});
  ExpectFields(saturn["BodyPosition"], Fields(BodyPositionOf(Saturn, 0, sun, -1)), "saturn");
  // A real magnitude can lie very near zero, as this one does, so a zero alone does not tell that
  // the step was skipped.
  EXPECT_NEAR(saturn["BodyPosition"]["Magnitude"].get<double>(), 0.0031991565, 1e-9);

  // 2000-01-01 12:00 at UT+2 is 10:00 UT, day number 1 + 10/24.
  const json at = RunJson({"position", "mercury", "--at", "2000-01-01 12:00", "--zone", "+2"});
  // The arguments run day, month, year, hour, minute, second, zone. The zone is subtracted, so
  // 12:00 at +2 is 10:00 UT.
  const DayNumber d = DayNumberOf(1, 1, 2000, 12, 0, 0, 2, Gregorian);
  EXPECT_EQ(at["DayNumber"].get<double>(), d);
  EXPECT_NEAR(d, 1 + 10.0 / 24, 1e-9);
  ExpectFields(at["BodyPosition"], Fields(BodyPositionOf(Mercury, d, SunPosition(d), -1)),
               "mercury");

  const CliRun text = RunTool({"position", "mars", "--day-number", "0", "--heliocentric"});
  EXPECT_EQ(LineStarting(text.out, "Distance"), "Distance             1.3903581702  AU");
  EXPECT_EQ(LineStarting(text.out, "Magnitude"),
            "Magnitude                       —  geocentric step only");
}

// The precise method against the sky of the tests' own ephemeris, at Sydney
// on 2025-01-25, zone +10: its moonrise at 00:33 is one the reference method
// misses, and every time of the reference method is a minute or more off.
constexpr double SydneyLatitude = -(33 + 52 / 60.0), SydneyLongitude = 151.2;
// The same place as the two constants above, in the form the command line takes: 33 52 S is -(33 +
// 52/60) and 151 12 E is 151.2. Change them together, or tool and ephemeris will look from
// different places.
const std::vector<std::string> Sydney = {"--latitude", "33 52 S", "--longitude",
                                         "151 12 E",   "--zone",  "+10"};

TEST(DayCommand, ThePreciseMethodGivesTheSkysTimes) {
  // Local midnight at zone +10 comes ten hours before 0h UT of the same date: 9157 - 10/24 =
  // 9156.5833.
  const double midnight = DayNumberOf(25, 1, 2025, 0, 0, 0, 0, -1) - 10 / 24.0;
  // Zone hours of the first crossing of `f` on the local day.
  const auto sky = [&](const std::function<double(double)>& f, bool rise) {
    // Looks through one local day only, and returns hours after local midnight, the same scale as
    // the tool's Time. If nothing is found the check fails and 0 is returned, so the empty result
    // is not dereferenced.
    const auto t = reference::FirstCrossing(f, midnight, midnight + 1, rise);
    EXPECT_TRUE(t.has_value());
    return t ? (*t - midnight) * 24 : 0;
  };
  const auto sun = [&](double altitude) {
    // Turns "the Sun is at this altitude" into a function that crosses zero there. The altitude is
    // captured by copy because the returned function outlives the call that made it.
    return [=](double t) {
      return reference::TopocentricAltitude(0, t, SydneyLatitude, SydneyLongitude) - altitude;
    };
  };
  const auto moon = [&](double t) {
    // Adding 34 arcminutes puts the zero where the Moon's upper limb stands 34' below the horizon,
    // the usual allowance for refraction at rising and setting.
    return reference::MoonUpperLimbAltitude(t, SydneyLatitude, SydneyLongitude) + 34.0 / 60;
  };
  std::vector<std::string> args =
      testing::Joined({"day", "2025-01-25", "--method", "precise"}, Sydney);
  const json j = RunJson(args);
  EXPECT_EQ(j["Method"], "precise");
  const double second = 1.0 / 3600;
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(j["Sun"]["Events"][i]["Time"].get<double>(),
                sky(sun(DayEventAltitudes[i]), IsRiseEvent(i)), 6 * second)
        << "Sun event " << i;
  }
  EXPECT_NEAR(j["Moon"]["Events"][0]["Time"].get<double>(), sky(moon, true), 6 * second);
  EXPECT_NEAR(j["Moon"]["Events"][1]["Time"].get<double>(), sky(moon, false), 6 * second);
  // The precise method leaves the Moon's transit null, so a reader of the JSON has to allow for
  // that.
  EXPECT_TRUE(j["Moon"]["Transit"].is_null());

  // The default stays the reference method, whose record does not name it.
  const json reference = RunJson(testing::Joined({"day", "2025-01-25"}, Sydney));
  EXPECT_FALSE(reference.contains("Method"));
  // The reference method puts this moonrise beyond hour 24, outside the local day, although the
  // Moon does rise at 00:33.
  EXPECT_GT(reference["Moon"]["Events"][0]["Time"].get<double>(), 24) << "the rise it misses";
}

TEST(YearCommand, ThePreciseMomentsAreTheSunsApparentLongitudes) {
  const json j = RunJson({"year", "2025", "--zone", "+1", "--method", "precise"});
  EXPECT_EQ(j["Method"], "precise");
  ASSERT_EQ(j["SunLongitudes"].size(), 12u);
  for (const json& m : j["SunLongitudes"]) {
    const double target = m["TargetLongitude"].get<double>();
    const double file = m["UT"]["Day"].get<int>() + m["UT"]["Minutes"].get<int>() / 1440.0;
    // Starts from the tool's own moment and lets the ephemeris correct it, so `t` ends at the
    // instant when the Sun truly has the target longitude.
    double t = file;
    for (int i = 0; i < 4; ++i) {
      // Divides the remaining angle by the Sun's mean motion of 0.9856 degrees a day. The true
      // speed stays within a few percent of that, so each round removes nearly all of the error
      // and four are plenty. std::remainder keeps the difference within 180 degrees either way:
      // for target 0, a longitude of 359.9 counts as -0.1.
      t -= std::remainder(reference::SunApparentLongitude(t) - target, 360) / 0.9856;
    }
    // Whole minutes, as the sign block holds them.
    EXPECT_NEAR(file, t, 0.51 / 1440) << target;
    // The zone goes into the minutes without wrapping at midnight, as with the -1517 of the 1954
    // row, so the difference is 60 for each moment.
    EXPECT_EQ(m["Zone"]["Minutes"].get<int>() - m["UT"]["Minutes"].get<int>(), 60) << target;
  }
}

TEST(PositionCommand, ThePreciseMethodGivesTheApparentPlaceOfDate) {
  const std::string day = "9156.60625";  // 2025-01-25 00:33 zone +10, the Moon rising
  // The index is the reference ephemeris's number for the body: 0 for the Sun, 1 for the Moon.
  for (const auto& [body, index] : {std::pair{"sun", 0}, std::pair{"moon", 1}}) {
    const json j = RunJson({"position", body, "--day-number", day, "--method", "precise",
                            "--latitude", "33 52 S", "--longitude", "151 12 E"});
    // Reads the same text that was passed to --day-number, so both sides work from the same
    // instant.
    const reference::SkyPlace r = reference::ApparentPlace(index, std::stod(day));
    const double arcsecond = 1.0 / 3600;
    EXPECT_NEAR(j["ApparentPlace"]["RightAscension"].get<double>(), r.RightAscension, 2 * arcsecond)
        << body;
    EXPECT_NEAR(j["ApparentPlace"]["Declination"].get<double>(), r.Declination, 2 * arcsecond)
        << body;
    // The altitude is allowed 0.01 degree, or 36 arcseconds, against 2 arcseconds for the apparent
    // place above.
    EXPECT_NEAR(
        j["Topocentric"]["Altitude"].get<double>(),
        reference::TopocentricAltitude(index, std::stod(day), SydneyLatitude, SydneyLongitude),
        0.01)
        << body;
  }
}

TEST(AlmanacCommands, BadInputIsRefusedWithNothingPrinted) {
  // In this table code 1 goes with a value that cannot be read or served, and code 2 with an
  // argument that is left out or does not go with the others. `message` is a piece of the error
  // text, not the whole of it.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {{"position", "pluto", "--day-number", "0"},
       1,
       "BODY: \"pluto\" is not one of sun, moon, mercury, venus, mars, jupiter, saturn, uranus, "
       "neptune"},
      {{"position", "moon", "--day-number", "noon"}, 1, "--day-number: \"noon\" is not a number"},
      {{"position", "moon", "--at", "2000-01-01 24:00"}, 1, "--at: \"2000-01-01 24:00\""},
      {{"position", "moon", "--at", "2000-13-01 10:00"}, 1, "--at: \"2000-13-01\""},
      {{"position", "moon"}, 2, "give --day-number or --at"},
      {{"position", "moon", "--day-number", "0", "--at", "2000-01-01"}, 2, "excludes"},
      {{"position", "moon", "--day-number", "0", "--zone", "1"}, 2, "--zone requires --at"},
      {{"position", "moon", "--day-number", "0", "--latitude", "41 23 N"}, 2, "requires"},
      {{"position", "sun", "--day-number", "0", "--heliocentric"}, 2, "geocentric only"},
      {{"position", "mars", "--day-number", "0", "--heliocentric", "--latitude", "41 23 N",
        "--longitude", "2 11 E"},
       2,
       "needs the geocentric one"},
      {{"day", "2000-02-30"}, 1, "DATE: \"2000-02-30\" is not a date of the calendar"},
      {{"day", "tomorrow"}, 1, "DATE: \"tomorrow\" is not a date like"},
      {{"day", "2000-01-01", "--lang", "fr"}, 1, "--lang: \"fr\" is not ca, es or en"},
      {{"day", "2000-01-01", "--latitude", "41 23 E"}, 1, "--latitude: the hemisphere \"E\""},
      {{"day", "2000-01-01", "--zone", "one"}, 1, "--zone: \"one\" is not a number"},
      {{"day", "2025-07-03", "--dst1", "Last Sunday of March at -1 is 03:00"},
       1,
       "--dst1: \"-1\" is not an hour of the list"},
      {{"day", "2000-01-01", "--tz", "Asia/Kolkata"},
       1,
       "--tz: Asia/Kolkata: the standard offset +05:30"},
      {{"day"}, 2, "DATE is required"},
      {{"year", "26164"}, 1, "YEAR: 26164 is outside the years served, 0 to 26163"},
      {{"year", "-1"}, 1, "YEAR: -1 is outside the years served"},
      {{"year", "MMXXV"}, 1, "YEAR: \"MMXXV\" is not a number"},
      {{"year", "2025", "--zone", "600"}, 1, "--zone: 600 hours is not a zone of the world"},
      {{"year", "2024", "--tz", "Madrid"}, 1, "--tz: \"Madrid\" is not a zone of the tz database"},
      {{"year"}, 2, "YEAR is required"},
      {{"year", "2025", "--method", "best"},
       1,
       "--method: \"best\" is not a method: reference or precise"},
      {{"day", "2025-01-25", "--method", "sky"}, 1, "--method: \"sky\" is not a method"},
      {{"position", "mars", "--day-number", "0", "--method", "precise"},
       2,
       "the precise method places the Sun and the Moon only"},
      {{"position", "moon", "--day-number", "0", "--method", "precise", "--heliocentric"},
       2,
       "the precise method places from the Earth"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunTool(c.args);
    EXPECT_EQ(r.code, c.code) << c.message;
    // rfind with position 0 can match only at the very start, so the error must open with the
    // program's name.
    EXPECT_EQ(r.err.rfind("tavren-cli: ", 0), 0u) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A refused command must leave stdout empty, so that a script reading it gets no half result.
    EXPECT_EQ(r.out, "") << c.message;
  }
  // The last year served in both calendars.
  EXPECT_EQ(RunTool({"year", "26163"}).code, 0);
}

}  // namespace
}  // namespace tavren
