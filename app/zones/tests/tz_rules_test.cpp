#include "app/zones/tz_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/generation.h"
#include "datafile/layout.h"

namespace tavren {
namespace {

using namespace std::chrono;

// Reference values: the zones' civil rules (EU since 1996, US since 2007, New
// South Wales since 2008, Brazil until 2019), read off the published dates.
TEST(TzRules, DerivesZoneAndRulesOfAYear) {
  const ClockRule madridSpring{5, 7, 3, 2, 3}, madridAutumn{5, 7, 10, 3, 2};
  struct Case {
    std::string zone;
    int year;
    Int16 zoneHours;
    bool movesClock;
    ClockRule row0, row1;
  };
  const Case cases[] = {
      {"Europe/Madrid", 2024, 1, true, madridSpring, madridAutumn},
      {"Europe/London", 2024, 0, true, {5, 7, 3, 1, 2}, {5, 7, 10, 2, 1}},
      // Debian's data marks Irish winter time as the daylight one; the smaller
      // offset is still the standard one.
      {"Europe/Dublin", 2024, 0, true, {5, 7, 3, 1, 2}, {5, 7, 10, 2, 1}},
      {"America/New_York", 2024, -5, true, {2, 7, 3, 2, 3}, {1, 7, 11, 2, 1}},
      // Southern zones: row 0 is the autumn change of April, and the offset in
      // force at the new year is the daylight one.
      {"Australia/Sydney", 2024, 10, true, {1, 7, 4, 3, 2}, {1, 7, 10, 2, 3}},
      {"America/Sao_Paulo", 2018, -3, true, {3, 7, 2, 0, 23}, {1, 7, 11, 0, 1}},
      // No daylight saving: the window's default days, the clock left alone.
      {"America/Sao_Paulo", 2024, -3, false, {5, 7, 3, 2, 2}, {5, 7, 10, 3, 3}},
      {"Asia/Tokyo", 2024, 9, false, {5, 7, 3, 2, 2}, {5, 7, 10, 3, 3}},
      // The occurrence boundary. 24 March 2023, the Friday before the last
      // Sunday, is the fourth Friday: the last seven days of March are 25..31.
      {"Asia/Jerusalem", 2023, 2, true, {4, 5, 3, 2, 3}, {5, 7, 10, 2, 1}},
      // 25 October 2026 and 24 September 2023 open their months' last seven days.
      {"Europe/Madrid", 2026, 1, true, madridSpring, madridAutumn},
      {"Pacific/Auckland", 2023, 12, true, {1, 7, 4, 3, 2}, {5, 7, 9, 2, 3}},
  };
  for (const Case& c : cases) {
    const std::string name = c.zone + " " + std::to_string(c.year);
    const ZoneYear zoneYear = ReadZoneYear(c.zone, c.year);
    EXPECT_EQ(ZoneHoursOf(zoneYear), c.zoneHours) << name;
    const ZoneDstRules dst = DeriveDstRules(zoneYear);
    EXPECT_EQ(dst.MovesClock, c.movesClock) << name;
    EXPECT_EQ(dst.Rules[0], c.row0) << name << ": " << FormatDstRule(dst.Rules[0]);
    EXPECT_EQ(dst.Rules[1], c.row1) << name << ": " << FormatDstRule(dst.Rules[1]);
  }
}

TEST(TzRules, RefusesWhatTheFileCannotHold) {
  struct Case {
    std::string zone;
    int year;
    std::string message;
  };
  const Case cases[] = {
      {"Asia/Kolkata", 2024,
       "Asia/Kolkata: the standard offset +05:30 is not a whole number of hours, which the "
       "file's zone cannot hold; give the zone yourself, +5 or +6"},
      {"Australia/Adelaide", 2024,
       "Australia/Adelaide: the standard offset +09:30 is not a whole number of hours, which the "
       "file's zone cannot hold; give the zone yourself, +9 or +10"},
      {"America/St_Johns", 2024,
       "America/St_Johns: the standard offset -03:30 is not a whole number of hours, which the "
       "file's zone cannot hold; give the zone yourself, -4 or -3"},
      {"America/Goose_Bay", 2010,
       "America/Goose_Bay: the change 2010-03-14 at 00:01 is 01:01 is not on the hour, which the "
       "rules cannot hold"},
      {"Asia/Almaty", 2024,
       "Asia/Almaty changes the clock once in 2024 (2024-03-01 at 00:00 is 23:00); the two rules "
       "hold a change and its return, or none: choose another year"},
      {"Asia/Hebron", 2011,
       "Asia/Hebron changes the clock 4 times in 2011 (2011-04-01 at 00:01 is 01:01, 2011-08-01 "
       "at 00:00 is 23:00, 2011-08-30 at 00:00 is 01:00, 2011-09-30 at 00:00 is 23:00); the two "
       "rules hold a change and its return, or none: choose another year"},
      {"Europe/Madrid", 2038,
       "Europe/Madrid: the year 2038 is outside 1900 to 2037, the years the tz database holds "
       "changes for"},
      {"Europe/Madird", 2024,
       "\"Europe/Madird\" is not a zone of the tz database; did you mean Europe/Madrid or "
       "Atlantic/Madeira?"},
      {"Nowhere/Atall", 2024,
       "\"Nowhere/Atall\" is not a zone of the tz database (no close name; zones are named like "
       "Europe/Madrid)"},
  };
  for (const Case& c : cases) {
    try {
      const ZoneYear zoneYear = ReadZoneYear(c.zone, c.year);
      ZoneHoursOf(zoneYear);
      DeriveDstRules(zoneYear);
      ADD_FAILURE() << c.zone << " " << c.year << " was accepted";
    } catch (const ZoneError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.zone << " " << c.year;
    }
  }
}

// Over the whole database: wherever a year can be turned into rules, the rules
// read back as the file reads them (NthWeekdayOfMonth) give that year's changes.
TEST(TzRules, DerivedRulesGiveBackTheirOwnYearInEveryZone) {
  int derived = 0;
  for (const std::string& zone : ZoneNames()) {
    for (const int year : {2008, 2024}) {
      ZoneDstRules dst;
      try {
        dst = DeriveDstRules(ReadZoneYear(zone, year));
      } catch (const ZoneError&) {
        continue;  // refused with a message; the refusals are checked above
      }
      ++derived;
      for (const RuleMismatch& m : RuleMismatches(zone, dst.Rules)) {
        EXPECT_NE(m.Year, year) << zone << ": " << MismatchReport({m}).back();
      }
    }
  }
  EXPECT_GT(derived, 300) << "the database looks nearly empty";
}

// Reference values: the United States moved its changes in 2007, from the first
// Sunday of April and the last of October to the second of March and the first
// of November.
TEST(TzRules, ListsTheYearsWhoseChangesTheRulesMiss) {
  const ZoneDstRules dst = DeriveDstRules(ReadZoneYear("America/New_York", 2024));
  const std::vector<RuleMismatch> mismatches = RuleMismatches("America/New_York", dst.Rules);
  ASSERT_EQ(mismatches.size(), 7u);
  for (std::size_t i = 0; i < mismatches.size(); ++i) {
    EXPECT_EQ(mismatches[i].Year, 2000 + static_cast<int>(i));
  }
  const RuleMismatch& m2006 = mismatches.back();
  const std::vector<ClockChange> database = {{2006y / April / 2, 2h, 3h},
                                             {2006y / October / 29, 2h, 1h}};
  const std::vector<ClockChange> rules = {{2006y / March / 12, 2h, 3h},
                                          {2006y / November / 5, 2h, 1h}};
  EXPECT_EQ(m2006.Database, database);
  EXPECT_EQ(m2006.Rules, rules);
  EXPECT_EQ(MismatchReport(mismatches).back(),
            "  2006: database 2006-04-02 at 02:00 is 03:00, 2006-10-29 at 02:00 is 01:00; rules "
            "2006-03-12 at 02:00 is 03:00, 2006-11-05 at 02:00 is 01:00");
  EXPECT_EQ(MismatchReport(mismatches).front(),
            "The rules miss the tz database's changes in 7 of the years 2000 to 2030; the device "
            "will be wrong in:");

  // Rules that leave the clock alone miss every year with a change; Brazil
  // changed once in 2019 and not since.
  const ZoneDstRules none = DeriveDstRules(ReadZoneYear("America/Sao_Paulo", 2024));
  const std::vector<RuleMismatch> brazil = RuleMismatches("America/Sao_Paulo", none.Rules);
  ASSERT_EQ(brazil.size(), 20u);
  EXPECT_EQ(brazil.back().Year, 2019);
  EXPECT_EQ(brazil.back().Database, (std::vector<ClockChange>{{2019y / February / 17, 0h, 23h}}));
  EXPECT_TRUE(brazil.back().Rules.empty());
  EXPECT_EQ(MismatchReport(brazil).back(),
            "  2019: database 2019-02-17 at 00:00 is 23:00; rules no change");

  EXPECT_TRUE(RuleMismatches("Europe/Madrid", DefaultGenerationSettings().DstRules).empty());
  EXPECT_EQ(MismatchReport({}).front(),
            "The rules give the tz database's changes in every year from 2000 to 2030.");
}

// A file's note speaks of its own years only: none outside them, one line
// for those inside, the changes themselves for a single year.
TEST(TzRules, TheNoteOfAFileNamesTheMissedYearsOfItsRangeInOneLine) {
  const ZoneDstRules dst = DeriveDstRules(ReadZoneYear("America/New_York", 2024));
  std::vector<RuleMismatch> mismatches = RuleMismatches("America/New_York", dst.Rules);
  mismatches.push_back({2010, {}, {}});  // a gap, as another zone's years may have
  struct Case {
    int first, last;
    std::optional<std::string> note;
  };
  const Case cases[] = {
      {2024, 2025, std::nullopt},
      {2007, 2009, std::nullopt},
      {2006, 2006,
       "the rules miss the tz database's changes in 2006: database 2006-04-02 at 02:00 is 03:00, "
       "2006-10-29 at 02:00 is 01:00; rules 2006-03-12 at 02:00 is 03:00, 2006-11-05 at 02:00 is "
       "01:00"},
      {2005, 2012,
       "the rules miss the tz database's changes in 3 of the file's years (2005 to 2006, 2010): "
       "the device changes the clock on other days then; tavren-cli tz America/New_York --year "
       "2005 shows the first"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MismatchNote(mismatches, "America/New_York", c.first, c.last), c.note)
        << c.first << " to " << c.last;
  }
}

// Reference values: the zone1970.tab coordinates, rounded by hand to the
// nearest minute (ties to even).
TEST(TzRules, PrincipalPlaceComesFromTheZoneTables) {
  struct Case {
    std::string zone;
    std::string latitude, longitude, source;
    Place where;
  };
  const Case cases[] = {
      {"Europe/Madrid",
       "40 24 N",
       "3 41 W",
       "Europe/Madrid in zone1970.tab",
       {ArcMinutes(40, 24), -ArcMinutes(3, 41)}},
      // +513030-0000731: 30' 30" is a tie and stays 30; 7' 31" rounds up.
      {"Europe/London",
       "51 30 N",
       "0 8 W",
       "Europe/London in zone1970.tab",
       {ArcMinutes(51, 30), -ArcMinutes(0, 8)}},
      {"Australia/Sydney",
       "33 52 S",
       "151 13 E",
       "Australia/Sydney in zone1970.tab",
       {-ArcMinutes(33, 52), ArcMinutes(151, 13)}},
      // A link is looked up under the zone it points to.
      {"US/Eastern",
       "40 43 N",
       "74 0 W",
       "America/New_York in zone1970.tab",
       {ArcMinutes(40, 43), -ArcMinutes(74, 0)}},
  };
  for (const Case& c : cases) {
    const std::optional<ZonePlace> place = PrincipalPlace(c.zone);
    ASSERT_TRUE(place.has_value()) << c.zone;
    EXPECT_EQ(place->Latitude, c.latitude) << c.zone;
    EXPECT_EQ(place->Longitude, c.longitude) << c.zone;
    EXPECT_EQ(place->Source, c.source) << c.zone;
    EXPECT_EQ(place->Where, c.where) << c.zone;
  }
  EXPECT_FALSE(PrincipalPlace("Etc/UTC").has_value());
}

TEST(TzRules, SuggestsCloseNames) {
  struct Case {
    std::string text, first;
  };
  const Case cases[] = {{"Europe/Madird", "Europe/Madrid"},
                        {"madrid", "Europe/Madrid"},
                        {"new york", "America/New_York"},
                        {"Tokio", "Asia/Tokyo"},
                        {"europe/london", "Europe/London"}};
  for (const Case& c : cases) {
    const std::vector<std::string> close = CloseZoneNames(c.text);
    ASSERT_FALSE(close.empty()) << c.text;
    EXPECT_EQ(close.front(), c.first) << c.text;
    EXPECT_LE(close.size(), 3u) << c.text;
  }
  EXPECT_TRUE(CloseZoneNames("Qwertyuiop/Zxcvbnm").empty());
}

TEST(TzRules, ApplyZoneFillsOnlyWhatIsNotGiven) {
  GenerationSettings s = DefaultGenerationSettings();
  s.StartDate = 2024y / December / 21;
  s.EndDate = 2025y / December / 21;
  s.ZoneHours = 7;
  s.DstRules[1] = {1, 1, 1, 5, 5};  // given: leaves the clock alone
  const std::vector<std::string> notes =
      ApplyZone(s, "America/New_York", {false, true, false, false, true});
  EXPECT_EQ(s.ZoneHours, 7);
  EXPECT_EQ(s.DstRules[0], (ClockRule{2, 7, 3, 2, 3}));
  EXPECT_EQ(s.DstRules[1], (ClockRule{1, 1, 1, 5, 5}));
  EXPECT_EQ(s.Place.Latitude, DefaultGenerationSettings().Place.Latitude);
  EXPECT_EQ(s.Place.Longitude, -ArcMinutes(74, 0));
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes[0], "longitude 74 0 W (America/New_York in zone1970.tab)");
  EXPECT_EQ(notes[1], "rules of 2024: dst1 Second Sunday of March at 02:00 is 03:00");
  // The report covers the rules the run will write, the given one included:
  // without an autumn change every year is missed.
  EXPECT_EQ(notes[2],
            "the rules miss the tz database's changes in 2 of the file's years (2024 to 2025): "
            "the device changes the clock on other days then; tavren-cli tz America/New_York "
            "--year 2024 shows the first");

  GenerationSettings noBlock = DefaultGenerationSettings();
  noBlock.WantDaylightSaving = false;
  const std::array<ClockRule, 2> before = noBlock.DstRules;
  const std::vector<std::string> quiet = ApplyZone(noBlock, "Asia/Tokyo", {});
  EXPECT_EQ(noBlock.DstRules, before);
  EXPECT_EQ(noBlock.ZoneHours, 9);
  EXPECT_EQ(quiet.size(), 2u);  // place and zone only
}

}  // namespace
}  // namespace tavren

namespace tavren {
namespace {

// Renamed zones (Europe/Uzhgorod, America/Godthab) and every other link the
// installed database lists stay names of their zones.
TEST(TzRules, EveryLinkOfTheDatabaseNamesItsZone) {
  std::ifstream in("/usr/share/zoneinfo/tzdata.zi");
  ASSERT_TRUE(in) << "tzdata.zi";
  std::size_t links = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string kind, target, link;
    if (!(fields >> kind >> target >> link) || kind != "L") continue;
    ++links;
    EXPECT_TRUE(SameZone(link, target)) << link << " -> " << target;
    try {
      EXPECT_EQ(ReadZoneYear(link, 2024).StandardOffset, ReadZoneYear(target, 2024).StandardOffset)
          << link;
    } catch (const ZoneError& e) {
      // A year the rules cannot describe is refused alike; an unknown name is not.
      EXPECT_EQ(std::string(e.what()).find("is not a zone"), std::string::npos) << e.what();
    }
  }
  EXPECT_GT(links, 0u);
  EXPECT_TRUE(SameZone("Europe/Uzhgorod", "Europe/Kyiv"));
  EXPECT_TRUE(SameZone("America/Godthab", "America/Nuuk"));
  EXPECT_FALSE(SameZone("Europe/Madrid", "Europe/Paris"));
}

}  // namespace
}  // namespace tavren
