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
    void (*change)(GenerationSettings&);
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"defaults", [](GenerationSettings&) {}, ""},
      {"first day the file holds",
       [](GenerationSettings& s) {
         s.StartDate = 1910y / April / 15;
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
       "StartDate: 1910-04-14 is outside the dates the file can hold (1910-04-15 to 2089-09-16)"},
      {"end too late", [](GenerationSettings& s) { s.EndDate = 2089y / September / 17; },
       "EndDate: 2089-09-17 is outside the dates the file can hold (1910-04-15 to 2089-09-16)"},
      {"far year", [](GenerationSettings& s) { s.EndDate = 30000y / January / 1; },
       "EndDate: 30000-01-01 is outside the dates the file can hold (1910-04-15 to 2089-09-16)"},
      {"not a date", [](GenerationSettings& s) { s.StartDate = 2023y / February / 29; },
       "StartDate: 2023-02-29 is not a valid date"},
      {"zone -12", [](GenerationSettings& s) { s.ZoneHours = -12; }, ""},
      {"zone +14", [](GenerationSettings& s) { s.ZoneHours = 14; }, ""},
      {"zone east of +14", [](GenerationSettings& s) { s.ZoneHours = 15; },
       "ZoneHours: 15 hours is not a zone of the world (-12 to +14 hours)"},
      {"zone west of -12", [](GenerationSettings& s) { s.ZoneHours = -546; },
       "ZoneHours: -546 hours is not a zone of the world (-12 to +14 hours)"},
      {"the poles and the date line",
       [](GenerationSettings& s) {
         s.LatitudeDegrees = -90;
         s.LatitudeMinutes = 0;
         s.LongitudeDegrees = 179;
         s.LongitudeMinutes = 59;
       },
       ""},
      {"latitude past a pole",
       [](GenerationSettings& s) {
         s.LatitudeDegrees = 90;
         s.LatitudeMinutes = 30;
       },
       "LatitudeDegrees: a latitude is at most 90 degrees, not 90 degrees 30 minutes"},
      {"southern latitude past the pole", [](GenerationSettings& s) { s.LatitudeDegrees = -180; },
       "LatitudeDegrees: a latitude is at most 90 degrees, not 180 degrees 23 minutes"},
      {"longitude past the date line", [](GenerationSettings& s) { s.LongitudeDegrees = -181; },
       "LongitudeDegrees: a longitude is at most 180 degrees, not 181 degrees 11 minutes"},
      {"sixty minutes", [](GenerationSettings& s) { s.LatitudeMinutes = 60; },
       "LatitudeMinutes: minutes run from 0 to 59, not 60"},
      {"western minutes past 59", [](GenerationSettings& s) { s.LongitudeMinutes = -75; },
       "LongitudeMinutes: minutes run from 0 to 59, not 75"},
      {"not a number", [](GenerationSettings& s) { s.LatitudeDegrees = std::nan(""); },
       "LatitudeDegrees: a latitude is at most 90 degrees, not nan degrees 23 minutes"},
      {"Moon range too long",
       [](GenerationSettings& s) {
         s.StartDate = 1950y / January / 1;
         s.EndDate = 2050y / January / 1;
       },
       "EndDate: the range 1950-01-01 to 2050-01-01 spans 36525 days; the Moon block holds at most "
       "32767"},
      {"long range without the Moon",
       [](GenerationSettings& s) {
         s.StartDate = 1950y / January / 1;
         s.EndDate = 2050y / January / 1;
         s.WantMoonTimes = false;
       },
       ""},
      {"typed occurrence", [](GenerationSettings& s) { s.DstRules[1].OccurrenceIndex = -1; },
       "DstRules[1].OccurrenceIndex: position -1 is not an item of its list (0..4)"},
      {"weekday past the list", [](GenerationSettings& s) { s.DstRules[0].WeekdayIndex = 7; },
       "DstRules[0].WeekdayIndex: position 7 is not an item of its list (0..6)"},
      {"typed month", [](GenerationSettings& s) { s.DstRules[0].MonthIndex = -1; },
       "DstRules[0].MonthIndex: position -1 is not an item of its list (0..11)"},
      {"typed hour", [](GenerationSettings& s) { s.DstRules[0].NewHourIndex = -1; },
       "DstRules[0].NewHourIndex: position -1 is not an item of its list (0..23)"},
      {"rules unused without the block",
       [](GenerationSettings& s) {
         s.DstRules[0].MonthIndex = -1;
         s.WantDaylightSaving = false;
       },
       ""},
  };
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings();
    c.change(s);
    if (*c.message == '\0') {
      EXPECT_NO_THROW(ValidateSettings(s)) << c.name;
      continue;
    }
    try {
      ValidateSettings(s);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const SettingsError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace tavren
