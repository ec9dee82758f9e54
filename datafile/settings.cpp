/*
 * Checks the settings of a run and turns the first problem found into a SettingsError that names
 * the setting. ValidateSettings goes through place, zone and dates, then the Moon range and the
 * clock rules if their options are on. Since the first failure throws, the order of the checks
 * decides which problem is reported.
 */
#include "datafile/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calendar/daynumber.h"

namespace tavren {

using namespace std::chrono;

// Does not check the date, because CheckDate also prints dates that are not valid.
std::string IsoDate(year_month_day date) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

namespace {

void CheckDate(const char* name, year_month_day date) {
  if (!date.ok()) throw SettingsError(name, IsoDate(date) + " is not a valid date");
  const int y = static_cast<int>(date.year());
  // Years outside 1900 to 2100 never reach DayNumberOfDate; 1e9 stands in for their day number and
  // fails the range test below.
  const double dayNumber = y < 1900 || y > 2100 ? 1e9 : DayNumberOfDate(date);
  if (dayNumber < -32767 || dayNumber > 32767) {
    throw SettingsError(
        name, IsoDate(date) + " is outside the dates the file can hold (1910-04-15 to 2089-09-16)");
  }
}

// Both limits are allowed values. Month 13 in the lower rule gives "DstRules[1].Month: 13 is not
// 1..12 (January to December)".
void CheckRange(int rule, const char* field, int value, int low, int high, const char* meaning) {
  if (value < low || value > high) {
    throw SettingsError("DstRules[" + std::to_string(rule) + "]." + field,
                        std::to_string(value) + " is not " + std::to_string(low) + ".." +
                            std::to_string(high) + " (" + meaning + ")");
  }
}

}  // namespace

void ValidateAngle(int degrees, int minutes, int limit, const std::string& degreesSetting,
                   const std::string& minutesSetting) {
  const char* angle = limit == 90 ? "a latitude" : "a longitude";
  if (std::abs(minutes) >= ArcMinutesPerDegree) {
    throw SettingsError(minutesSetting,
                        "minutes run from 0 to 59, not " + std::to_string(std::abs(minutes)));
  }
  // Degrees and minutes are compared as one total without their signs, so 90 degrees 0 minutes
  // passes as a latitude and 90 degrees 1 minute does not.
  if (std::abs(degrees) * ArcMinutesPerDegree + std::abs(minutes) > limit * ArcMinutesPerDegree) {
    throw SettingsError(degreesSetting, std::string(angle) + " is at most " +
                                            std::to_string(limit) + " degrees, not " +
                                            std::to_string(std::abs(degrees)) + " degrees " +
                                            std::to_string(std::abs(minutes)) + " minutes");
  }
}

void ValidateZone(int hours, const std::string& setting) {
  if (hours < MinZoneHours || hours > MaxZoneHours) {
    throw SettingsError(
        setting, std::to_string(hours) + " hours is not a zone of the world (-12 to +14 hours)");
  }
}

void ValidateSettings(const GenerationSettings& settings) {
  const DegreesMinutes lat = SplitArcMinutes(settings.Place.Latitude);
  const DegreesMinutes lon = SplitArcMinutes(settings.Place.Longitude);
  // The record holds each angle as a single value, so degrees and minutes report the same setting
  // name.
  ValidateAngle(lat.Degrees, lat.Minutes, 90, "Place.Latitude", "Place.Latitude");
  ValidateAngle(lon.Degrees, lon.Minutes, 180, "Place.Longitude", "Place.Longitude");
  ValidateZone(settings.ZoneHours, "ZoneHours");
  CheckDate("StartDate", settings.StartDate);
  CheckDate("EndDate", settings.EndDate);
  if (settings.WantMoonTimes) {
    // Two dates that each pass CheckDate can still lie too far apart: 1910-04-15 to 2089-09-16
    // spans 65534 days. CheckDate has to come first, as the conversion to sys_days needs valid
    // dates.
    const auto span = (sys_days{settings.EndDate} - sys_days{settings.StartDate}).count();
    if (span < -32767 || span > 32767) {
      throw SettingsError("EndDate", "the range " + IsoDate(settings.StartDate) + " to " +
                                         IsoDate(settings.EndDate) + " spans " +
                                         std::to_string(span) +
                                         " days; the Moon block holds at most 32767");
    }
  }
  // With the option off the rules are not looked at, so values outside their ranges do not stop a
  // run.
  if (settings.WantDaylightSaving) {
    for (int r = 0; r < 2; ++r) {
      const ClockRule& rule = settings.DstRules[r];
      CheckRange(r, "Occurrence", rule.Occurrence, 1, LastOccurrence, "first to fourth, or last");
      CheckRange(r, "Weekday", rule.Weekday, 1, 7, "Monday to Sunday");
      CheckRange(r, "Month", rule.Month, 1, 12, "January to December");
      CheckRange(r, "Hour", rule.Hour, 0, 23, "an hour of the day");
      CheckRange(r, "NewHour", rule.NewHour, 0, 23, "an hour of the day");
    }
  }
}

}  // namespace tavren
