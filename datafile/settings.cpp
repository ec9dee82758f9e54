#include "datafile/settings.h"

#include <cmath>
#include <cstdio>

#include "calendar/daynumber.h"

namespace tavren {

using namespace std::chrono;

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
  const double dayNumber = y < 1900 || y > 2100 ? 1e9 : DayNumberOfDate(date);
  if (dayNumber < -32767 || dayNumber > 32767) {
    throw SettingsError(
        name, IsoDate(date) + " is outside the dates the file can hold (1910-04-15 to 2089-09-16)");
  }
}

void CheckPosition(int rule, const char* list, int position, int count) {
  if (position < 0 || position >= count) {
    throw SettingsError("DstRules[" + std::to_string(rule) + "]." + list,
                        "position " + std::to_string(position) +
                            " is not an item of its list (0.." + std::to_string(count - 1) + ")");
  }
}

std::string Whole(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

void CheckAngle(double degrees, double minutes, int limit, const std::string& degreesSetting,
                const std::string& minutesSetting) {
  const char* angle = limit == 90 ? "a latitude" : "a longitude";
  // Written so that a NaN fails too.
  if (!(std::abs(minutes) < 60)) {
    throw SettingsError(minutesSetting,
                        "minutes run from 0 to 59, not " + Whole(std::abs(minutes)));
  }
  if (!(std::abs(degrees) + std::abs(minutes) / 60 <= limit)) {
    throw SettingsError(degreesSetting, std::string(angle) + " is at most " +
                                            std::to_string(limit) + " degrees, not " +
                                            Whole(std::abs(degrees)) + " degrees " +
                                            Whole(std::abs(minutes)) + " minutes");
  }
}

}  // namespace

void ValidateAngle(double degrees, double minutes, int limit, const std::string& setting) {
  CheckAngle(degrees, minutes, limit, setting, setting);
}

void ValidateZone(int hours, const std::string& setting) {
  if (hours < MinZoneHours || hours > MaxZoneHours) {
    throw SettingsError(
        setting, std::to_string(hours) + " hours is not a zone of the world (-12 to +14 hours)");
  }
}

void ValidateSettings(const GenerationSettings& settings) {
  CheckAngle(settings.LatitudeDegrees, settings.LatitudeMinutes, 90, "LatitudeDegrees",
             "LatitudeMinutes");
  CheckAngle(settings.LongitudeDegrees, settings.LongitudeMinutes, 180, "LongitudeDegrees",
             "LongitudeMinutes");
  ValidateZone(settings.ZoneHours, "ZoneHours");
  CheckDate("StartDate", settings.StartDate);
  CheckDate("EndDate", settings.EndDate);
  if (settings.WantMoonTimes) {
    const auto span = (sys_days{settings.EndDate} - sys_days{settings.StartDate}).count();
    if (span < -32767 || span > 32767) {
      throw SettingsError("EndDate", "the range " + IsoDate(settings.StartDate) + " to " +
                                         IsoDate(settings.EndDate) + " spans " +
                                         std::to_string(span) +
                                         " days; the Moon block holds at most 32767");
    }
  }
  if (settings.WantDaylightSaving) {
    for (int r = 0; r < 2; ++r) {
      const DstRule& rule = settings.DstRules[r];
      CheckPosition(r, "OccurrenceIndex", rule.OccurrenceIndex, 5);
      CheckPosition(r, "WeekdayIndex", rule.WeekdayIndex, 7);
      CheckPosition(r, "MonthIndex", rule.MonthIndex, 12);
      CheckPosition(r, "AtHourIndex", rule.AtHourIndex, 24);
      CheckPosition(r, "NewHourIndex", rule.NewHourIndex, 24);
    }
  }
}

}  // namespace tavren
