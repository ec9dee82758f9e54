/*
 * Runs ValidateSettings over a table of small changes to the reference settings and checks which
 * are accepted and how the others are refused. A refusal is a SettingsError that carries the full
 * message and the field and part to mark, and all three are compared. Several cases sit on both
 * sides of a limit, such as 14 and 15 hours for the zone, so moving a limit or rewording a message
 * breaks a case here.
 */
#include "datafile/settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/reference_settings.h"

namespace tavren {
namespace {

using namespace std::chrono;

TEST(Settings, ValidationRefusesWhatTheFileCannotHold) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each one edits the
    // settings it is handed.
    void (*change)(GenerationSettings&);
    const char* message;             // empty: accepted
    // Accepted cases leave this and the part at their defaults, since the loop never compares them
    // without a message.
    Setting field = Setting::Other;  // what a window or a page marks
    SettingPart part = SettingPart::Whole;
  };
  const Case cases[] = {
      {"defaults", [](GenerationSettings&) {}, ""},
      {"first day the file holds",
       [](GenerationSettings& s) {
         s.StartDate = 1910y / April / 15;
         // Without the Moon block its limit of 32767 days, not quite 90 years, does not apply, so
         // the outcome rests on the date alone.
         s.WantMoonTimes = false;
       },
       ""},
      {"last day the file holds",
       [](GenerationSettings& s) {
         s.EndDate = 2089y / September / 16;
         s.WantMoonTimes = false;
       },
       ""},
      {"start too early", [](GenerationSettings& s) { s.StartDate = 1910y / April / 14; },
       "StartDate: 1910-04-14 is outside the dates the file can hold (1910-04-15 to 2089-09-16)",
       Setting::StartDate},
      {"end too late", [](GenerationSettings& s) { s.EndDate = 2089y / September / 17; },
       "EndDate: 2089-09-17 is outside the dates the file can hold (1910-04-15 to 2089-09-16)",
       Setting::EndDate},
      {"far year", [](GenerationSettings& s) { s.EndDate = 30000y / January / 1; },
       "EndDate: 30000-01-01 is outside the dates the file can hold (1910-04-15 to 2089-09-16)",
       Setting::EndDate},
      {"not a date", [](GenerationSettings& s) { s.StartDate = 2023y / February / 29; },
       "StartDate: 2023-02-29 is not a valid date", Setting::StartDate},
      {"zone -12", [](GenerationSettings& s) { s.ZoneHours = -12; }, ""},
      {"zone +14", [](GenerationSettings& s) { s.ZoneHours = 14; }, ""},
      {"zone east of +14", [](GenerationSettings& s) { s.ZoneHours = 15; },
       "ZoneHours: 15 hours is not a zone of the world (-12 to +14 hours)", Setting::Zone},
      {"zone west of -12", [](GenerationSettings& s) { s.ZoneHours = -546; },
       "ZoneHours: -546 hours is not a zone of the world (-12 to +14 hours)", Setting::Zone},
      {"the poles and the date line",
       [](GenerationSettings& s) {
         // Places are held in arc-minutes with the sign on the whole value: 90 degrees is 5400,
         // and 179 degrees 59 minutes is 10779. Exactly 90 degrees of latitude is still accepted.
         // The Int16Max case below reads back the same way, as 32767 = 546 * 60 + 7.
         s.Place = {-ArcMinutes(90, 0), ArcMinutes(179, 59)};
       },
       ""},
      {"latitude past a pole", [](GenerationSettings& s) { s.Place.Latitude = ArcMinutes(90, 30); },
       "Place.Latitude: a latitude is at most 90 degrees, not 90 degrees 30 minutes",
       Setting::Latitude, SettingPart::Degrees},
      {"southern latitude past the pole",
       [](GenerationSettings& s) { s.Place.Latitude = -ArcMinutes(180, 23); },
       "Place.Latitude: a latitude is at most 90 degrees, not 180 degrees 23 minutes",
       Setting::Latitude, SettingPart::Degrees},
      {"longitude past the date line",
       [](GenerationSettings& s) { s.Place.Longitude = -ArcMinutes(180, 1); },
       "Place.Longitude: a longitude is at most 180 degrees, not 180 degrees 1 minutes",
       Setting::Longitude, SettingPart::Degrees},
      {"the largest arc-minutes", [](GenerationSettings& s) { s.Place.Longitude = Int16Max; },
       "Place.Longitude: a longitude is at most 180 degrees, not 546 degrees 7 minutes",
       Setting::Longitude, SettingPart::Degrees},
      {"Moon range too long",
       [](GenerationSettings& s) {
         // 100 years of 365 days plus 25 leap days make 36525, over the 32767 the Moon block
         // holds. The refusal marks the end date, though either date could shorten the range. The
         // case counts on the reference settings asking for the Moon.
         s.StartDate = 1950y / January / 1;
         s.EndDate = 2050y / January / 1;
       },
       "EndDate: the range 1950-01-01 to 2050-01-01 spans 36525 days; the Moon block holds at most "
       "32767",
       Setting::EndDate},
      {"long range without the Moon",
       [](GenerationSettings& s) {
         s.StartDate = 1950y / January / 1;
         s.EndDate = 2050y / January / 1;
         // The same 36525 days pass once no Moon block is wanted.
         s.WantMoonTimes = false;
       },
       ""},
      {"no occurrence", [](GenerationSettings& s) { s.DstRules[1].Occurrence = 0; },
       "DstRules[1].Occurrence: 0 is not 1..5 (first to fourth, or last)", Setting::Rule2,
       SettingPart::Occurrence},
      {"weekday past Sunday", [](GenerationSettings& s) { s.DstRules[0].Weekday = 8; },
       "DstRules[0].Weekday: 8 is not 1..7 (Monday to Sunday)", Setting::Rule1,
       SettingPart::Weekday},
      {"no month", [](GenerationSettings& s) { s.DstRules[0].Month = 0; },
       "DstRules[0].Month: 0 is not 1..12 (January to December)", Setting::Rule1,
       SettingPart::Month},
      {"hour 24", [](GenerationSettings& s) { s.DstRules[0].Hour = 24; },
       "DstRules[0].Hour: 24 is not 0..23 (an hour of the day)", Setting::Rule1, SettingPart::Hour},
      {"no new hour", [](GenerationSettings& s) { s.DstRules[0].NewHour = -1; },
       "DstRules[0].NewHour: -1 is not 0..23 (an hour of the day)", Setting::Rule1,
       SettingPart::NewHour},
      {"rules unused without the block",
       [](GenerationSettings& s) {
         // Month 0 is refused in a case above; here it passes because the rules are checked only
         // when the daylight saving block is wanted.
         s.DstRules[0].Month = 0;
         s.WantDaylightSaving = false;
       },
       ""},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, so that no change carries over into the next.
    GenerationSettings s = testing::ReferenceSettings();
    c.change(s);
    if (*c.message == '\0') {
      EXPECT_NO_THROW(ValidateSettings(s)) << c.name;
      continue;
    }
    try {
      ValidateSettings(s);
      // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving the
      // test, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SettingsError& e) {
      // STREQ compares the characters; EXPECT_EQ on two char pointers would compare their
      // addresses.
      EXPECT_STREQ(e.what(), c.message) << c.name;
      EXPECT_EQ(e.Refused().Field, c.field) << c.name;
      EXPECT_EQ(e.Refused().Part, c.part) << c.name;
    }
  }
}

}  // namespace
}  // namespace tavren
