#include "app/settings_text.h"

#include <gtest/gtest.h>

namespace tavren {
namespace {

using namespace std::chrono;

TEST(SettingsText, WholeNumbersAsTheWindowReadsThem) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"41", 41},   {" 41 ", 41},     {"+1", 1},   {"-5", -5},
                        {"41.5", 42}, {"40.5", 40},     {"2.5", 2},  {"3.5", 4},
                        {"-0.5", 0},  {"32767", 32767}, {"041", 41}, {"-32768", -32768}};
  for (const Case& c : cases) EXPECT_EQ(ParseWholeNumber(c.text, "--zone"), c.value) << c.text;
  for (const char* bad : {"", " ", "abc", "1,5", "++1", "1e3", "32767.5", "99999", "nan", "4 1"}) {
    EXPECT_THROW(ParseWholeNumber(bad, "--zone"), SettingsError) << bad;
  }
}

TEST(SettingsText, PlaceAnglesNegateBothNumbersInTheSouthAndWest) {
  const PlaceAngle north = ParsePlaceAngle("41 23 N", "--latitude", 'N', 'S');
  EXPECT_EQ(north.Degrees, 41);
  EXPECT_EQ(north.Minutes, 23);
  const PlaceAngle south = ParsePlaceAngle(" 0  30 S", "--latitude", 'N', 'S');
  EXPECT_EQ(south.Degrees, 0);
  EXPECT_EQ(south.Minutes, -30);
  const PlaceAngle west = ParsePlaceAngle("2 11 W", "--longitude", 'E', 'W');
  EXPECT_EQ(west.Degrees, -2);
  EXPECT_EQ(west.Minutes, -11);
  try {
    ParsePlaceAngle("41 23 s", "--latitude", 'N', 'S');
    FAIL();
  } catch (const SettingsError& e) {
    EXPECT_STREQ(e.what(), "--latitude: the hemisphere \"s\" is not N or S");
  }
  for (const char* bad : {"41 23", "41 N", "41 23 E", "x 23 N", "41 23 N extra"}) {
    EXPECT_THROW(ParsePlaceAngle(bad, "--latitude", 'N', 'S'), SettingsError) << bad;
  }
}

TEST(SettingsText, DatesInIsoAndWindowForms) {
  EXPECT_EQ(ParseDate("2024-12-21", "--from"), 2024y / December / 21);
  EXPECT_EQ(ParseDate("21-Dec-2024", "--from"), 2024y / December / 21);
  EXPECT_EQ(ParseDate("01-feb-2000", "--from"), 2000y / February / 1);
  EXPECT_EQ(ParseDate("29-Feb-2024", "--from"), 2024y / February / 29);
  EXPECT_EQ(WindowDate(2024y / December / 1), "01-Dec-2024");
  for (const char* bad : {"", "2024-13-01", "2023-02-29", "21-Dez-2024", "2024/12/21",
                          "21-12-2024x", "24-12-21", "2024-12-21-1"}) {
    EXPECT_THROW(ParseDate(bad, "--from"), SettingsError) << bad;
  }
}

TEST(SettingsText, RuleRowsReadAsSentences) {
  struct Case {
    const char* text;
    DstRule rule;
  };
  const Case cases[] = {
      {"Last Sunday of March at 02:00 is 03:00", {4, 6, 2, 2, 3}},
      {"last sunday october 3 2", {4, 6, 9, 3, 2}},
      {"First Monday of April at 0:00 is 23:00", {0, 0, 3, 0, 23}},
      {"second MOONDAY of january AT 12 IS 13:00", {1, 0, 0, 12, 13}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDstRule(c.text, "--dst1"), c.rule) << c.text;
  EXPECT_EQ(FormatDstRule({4, 6, 9, 3, 2}), "Last Sunday of October at 03:00 is 02:00");
  EXPECT_EQ(FormatDstRule({0, 0, 0, 0, 0}), "First Moonday of January at 00:00 is 00:00");
  for (const char* bad :
       {"", "Fifth Sunday of March at 02:00 is 03:00", "Last Sun of March at 02:00 is 03:00",
        "Last Sunday of Mars at 2 is 3", "Last Sunday of March at 02:30 is 03:00",
        "Last Sunday of March at 24 is 3", "Last Sunday of March at 02:00"}) {
    EXPECT_THROW(ParseDstRule(bad, "--dst1"), SettingsError) << bad;
  }
}

}  // namespace
}  // namespace tavren
