#include "app/places/place_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/places/built_in_places.h"
#include "app/zones/tz_rules.h"

namespace tavren {
namespace {

const PlaceTable& Places() { return BuiltInPlaces(); }

// Names as people type them. The expected towns are GeoNames' (the table's
// source): the most populous of each name, or the one of the country given.
TEST(PlaceTable, FindsNamesAsPeopleTypeThem) {
  struct Case {
    const char* typed;
    const char* name;
    const char* country;
  };
  const Case cases[] = {
      {"barcelona", "Barcelona", "ES"},
      {"  BARCELONA ", "Barcelona", "ES"},
      {"Cordoba", "Córdoba", "AR"},  // 1.4 million, before Spain's 330 000
      {"Córdoba, ES", "Córdoba", "ES"},
      {"Co\u0301rdoba, es", "Córdoba", "ES"},  // the accent as a combining mark
      {"Sao Paulo", "São Paulo", "BR"},
      {"SÃO PAULO", "São Paulo", "BR"},
      {"Seville", "Sevilla", "ES"},
      {"Sevilla", "Sevilla", "ES"},
      {"Gerona", "Girona", "ES"},  // Spanish for the Catalan town, before Gerona PH
      {"Girona", "Girona", "ES"},
      {"Valencia", "Valencia", "VE"},
      {"Valencia, ES", "Valencia", "ES"},
      {"Valencia,Spain", "Valencia", "ES"},
      {"Valencia, España", "Valencia", "ES"},
      {"Uzhgorod", "Uzhgorod", "UA"},
      {"Uzhhorod", "Uzhgorod", "UA"},
      {"New York", "New York City", "US"},
      {"Saint-Étienne", "Saint-Étienne", "FR"},
      {"saint etienne", "Saint-Étienne", "FR"},
      {"Köln", "Köln", "DE"},
      {"Las Vegas, Santa Barbara", "Las Vegas, Santa Barbara", "HN"},  // a comma of its own
      {"Cologne", "Köln", "DE"},
      {"Москва", "Moscow", "RU"},
  };
  for (const Case& c : cases) {
    const PlaceLookup found = Places().Find(c.typed);
    ASSERT_EQ(found.Result, PlaceLookup::Outcome::Found) << c.typed << ": " << PlaceRefusal(found);
    EXPECT_EQ(found.Towns.front().Name, c.name) << c.typed;
    EXPECT_EQ(found.Towns.front().Country, c.country) << c.typed;
  }
}

TEST(PlaceTable, DescribesTheTownItTookToTheMinute) {
  const PlaceLookup found = Places().Find("Barcelona");
  ASSERT_FALSE(found.Towns.empty());
  // GeoNames: 41.38879 N, 2.15899 E, which round to 41° 23′ and 2° 10′.
  EXPECT_EQ(DescribeTown(found.Towns.front()),
            "Barcelona, ES (41° 23′ N, 2° 10′ E, Europe/Madrid)");
  // A southern and western town keeps both signs: Buenos Aires, 34.61315 S, 58.37723 W.
  const Town ba = Places().Find("Buenos Aires").Towns.at(0);
  EXPECT_EQ(ba.Where(), (tavren::Place{-(34 * 60 + 37), -(58 * 60 + 23)}));
  EXPECT_EQ(ba.Zone, "America/Argentina/Buenos_Aires");
}

TEST(PlaceTable, AnAmbiguousNameSaysWhichTownItTookAndHowToNameAnother) {
  const PlaceLookup found = Places().Find("Valencia");
  ASSERT_GE(found.Towns.size(), 3u);
  for (std::size_t i = 1; i < found.Towns.size(); ++i) {
    EXPECT_GE(found.Towns[i - 1].Population, found.Towns[i].Population) << i;
  }
  const std::string note = AmbiguityNote(found);
  EXPECT_NE(note.find("took Valencia, VE"), std::string::npos) << note;
  EXPECT_NE(note.find("\"Valencia, ES\""), std::string::npos) << note;
  // Towns of one name in one country are told apart by their coordinates.
  const std::string delhi = AmbiguityNote(Places().Find("New Delhi"));
  EXPECT_NE(delhi.find("took Delhi, IN"), std::string::npos) << delhi;
  EXPECT_NE(
      delhi.find("such as New Delhi, IN (28° 38′ N, 77° 13′ E), give its latitude and longitude"),
      std::string::npos)
      << delhi;
  // A population the table does not know (it keeps 0) shows no number.
  const std::string sevilla = AmbiguityNote(Places().Find("Sevilla"));
  EXPECT_NE(sevilla.find("\"Sevilla, PH\""), std::string::npos) << sevilla;
  EXPECT_EQ(sevilla.find("(0)"), std::string::npos) << sevilla;
  // A town of one name needs no note, though the table holds it under others.
  EXPECT_EQ(AmbiguityNote(Places().Find("Seville, ES")), "");
}

TEST(PlaceTable, RefusesWithCloseNames) {
  struct Case {
    const char* typed;
    PlaceLookup::Outcome outcome;
    const char* inRefusal;
  };
  const Case cases[] = {
      {"Barcleona", PlaceLookup::Outcome::UnknownName, "did you mean Barcelona, ES"},
      {"Sao Pualo", PlaceLookup::Outcome::UnknownName, "São Paulo, BR"},
      {"Valencia, Narnia", PlaceLookup::Outcome::UnknownCountry, "\"Narnia\" is no country"},
      {"Barcelona, FR", PlaceLookup::Outcome::UnknownName, "in FR"},
      {"Qxzqxzqxzqxz", PlaceLookup::Outcome::UnknownName, "(no close name)"},
      {" , ", PlaceLookup::Outcome::Empty, "empty"},
  };
  for (const Case& c : cases) {
    const PlaceLookup found = Places().Find(c.typed);
    EXPECT_EQ(found.Result, c.outcome) << c.typed;
    EXPECT_NE(PlaceRefusal(found).find(c.inRefusal), std::string::npos)
        << c.typed << ": " << PlaceRefusal(found);
  }
}

// Whatever is typed, the lookup answers: bytes that are not UTF-8, a lone
// mark, a text far longer than any name, commas alone.
TEST(PlaceTable, AnyTextIsLookedUpWithoutHarm) {
  const std::string texts[] = {"\xff\xfe",
                               "\xc3",
                               "Barcelona\xe2\x82",
                               "\xcc\x81",
                               ",,,",
                               ", ES",
                               std::string(5000, 'a'),
                               std::string("\0x", 2),
                               "\xc0\x80",
                               "\xc1\xbf",
                               "\t\n"};
  for (const std::string& text : texts) {
    const PlaceLookup found = Places().Find(text);
    EXPECT_NE(found.Result, PlaceLookup::Outcome::Found) << text;
    EXPECT_FALSE(PlaceRefusal(found).empty()) << text;
    Places().Complete(text, 5);
  }
  // Blanks and dashes inside a name are one blank; around it, none.
  EXPECT_EQ(Places().Fold("  Saint -- Étienne  "), "saint etienne");
}

TEST(PlaceTable, CompletesThePrefixWithTheMostPopulousTownsEachOnce) {
  const std::vector<Town> barc = Places().Complete("barc", 5);
  ASSERT_EQ(barc.size(), 5u);
  EXPECT_EQ(TownLabel(barc[0]), "Barcelona, ES");
  EXPECT_EQ(TownLabel(barc[1]), "Barcelona, VE");
  // Sevilla is found under its own name and as Seville: listed once.
  std::set<std::string> labels;
  for (const Town& town : Places().Complete("sev", 20)) {
    EXPECT_TRUE(labels.insert(DescribeTown(town)).second) << DescribeTown(town);
  }
  EXPECT_EQ(labels.count("Sevilla, ES (37° 23′ N, 5° 58′ W, Europe/Madrid)"), 1u);
  for (const Town& town : Places().Complete("valen, VE", 5)) EXPECT_EQ(town.Country, "VE");
  EXPECT_TRUE(Places().Complete("", 5).empty());
}

// The binary search needs the lines in the order of the lookup's own fold,
// which the generator must have used; then every name finds its town.
TEST(PlaceTable, EveryNameIsInOrderAndFindsItsTown) {
  const std::vector<std::string_view> names = Places().Names();
  ASSERT_GT(names.size(), 130000u);
  for (std::size_t i = 1; i < names.size(); ++i) {
    ASSERT_LE(Places().Fold(names[i - 1]), Places().Fold(names[i])) << i << ": " << names[i];
  }
  for (std::size_t i = 0; i < names.size(); i += 7) {
    const std::string name(names[i]);
    const std::vector<Town> towns = Places().Find(name).Towns;
    EXPECT_TRUE(std::any_of(towns.begin(), towns.end(), [&](const Town& t) {
      return t.Name == name || t.Matched == name;
    })) << name;
  }
}

TEST(PlaceTable, EveryZoneOfTheTableIsOneTheTzDatabaseKnows) {
  const std::vector<std::string> known = ZoneNames();
  const std::set<std::string> zones(known.begin(), known.end());
  for (const std::string_view zone : Places().Zones()) {
    EXPECT_EQ(zones.count(std::string(zone)), 1u) << zone;
  }
}

}  // namespace
}  // namespace tavren
