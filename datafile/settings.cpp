/*
 * Checks the settings of a run before it starts and formats dates for its messages. Each check
 * returns silently or throws a SettingsError that carries the setting, the part, the reason and,
 * for most range refusals, the limits, so the first broken rule ends the validation.
 * ValidateSettings goes through place, zone and dates in all cases, then the Moon range and the
 * clock rules only when their options are on.
 */
#include "datafile/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calendar/daynumber.h"

namespace tavren {

using namespace std::chrono;

// Does not test the date: an invalid one is printed field by field. The longest possible text
// still fits the buffer.
std::string IsoDate(year_month_day date) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

namespace {

void CheckDate(Setting setting, year_month_day date) {
  if (!date.ok()) throw SettingsError({setting, {}, Reason::NotACalendarDay, {}, 0, 0, 0, date});
  const int y = static_cast<int>(date.year());
  const double dayNumber = y < 1900 || y > 2100 ? 1e9 : DayNumberOfDate(date);
  if (dayNumber < -32767 || dayNumber > 32767) {
    throw SettingsError({setting, {}, Reason::DateOutsideFile, {}, 0, -32767, 32767, date});
  }
}

void CheckRange(Setting rule, SettingPart part, int value, int low, int high) {
  if (value < low || value > high)
    throw SettingsError({rule, part, Reason::OutsideList, {}, value, low, high});
}

}  // namespace

void ValidateMinutes(int minutes, Setting coordinate) {
  if (minutes < 0 || minutes >= ArcMinutesPerDegree) {
    throw SettingsError(
        {coordinate, SettingPart::Minutes, Reason::MinutesBeyond59, {}, std::abs(minutes)});
  }
}

void ValidateArcMinutes(int arcMinutes, Setting coordinate) {
  const int limit = coordinate == Setting::Latitude ? 90 : 180;
  // The limit itself passes: latitude 5400 arc-minutes (90 degrees) is accepted, 5401 is refused.
  if (std::abs(arcMinutes) > limit * ArcMinutesPerDegree) {
    throw SettingsError({coordinate,
                         SettingPart::Degrees,
                         Reason::AngleBeyondLimit,
                         {},
                         std::abs(arcMinutes),
                         0,
                         limit});
  }
}

void ValidateZone(int hours) {
  if (hours < MinZoneHours || hours > MaxZoneHours) {
    throw SettingsError(
        {Setting::Zone, {}, Reason::ZoneOutsideWorld, {}, hours, MinZoneHours, MaxZoneHours});
  }
}

void ValidateSettings(const GenerationSettings& settings) {
  ValidateArcMinutes(settings.Place.Latitude, Setting::Latitude);
  ValidateArcMinutes(settings.Place.Longitude, Setting::Longitude);
  ValidateZone(settings.ZoneHours);
  CheckDate(Setting::StartDate, settings.StartDate);
  CheckDate(Setting::EndDate, settings.EndDate);
  if (settings.WantMoonTimes) {
    // Needs the date checks above, since both dates must be valid to be subtracted. They do not
    // imply this one: day numbers -32767 and 32767 each pass, yet lie 65534 days apart. The span
    // is signed, so an end before the start is held to the same limit.
    const auto span = (sys_days{settings.EndDate} - sys_days{settings.StartDate}).count();
    if (span < -32767 || span > 32767) {
      throw SettingsError({Setting::EndDate,
                           {},
                           Reason::MoonRangeTooLong,
                           {},
                           static_cast<int>(span),
                           -32767,
                           32767,
                           settings.StartDate,
                           settings.EndDate});
    }
  }
  if (settings.WantDaylightSaving) {
    for (int r = 0; r < 2; ++r) {
      const ClockRule& rule = settings.DstRules[r];
      const Setting row = r == 0 ? Setting::Rule1 : Setting::Rule2;
      CheckRange(row, SettingPart::Occurrence, rule.Occurrence, 1, LastOccurrence);
      CheckRange(row, SettingPart::Weekday, rule.Weekday, 1, 7);
      CheckRange(row, SettingPart::Month, rule.Month, 1, 12);
      CheckRange(row, SettingPart::Hour, rule.Hour, 0, 23);
      CheckRange(row, SettingPart::NewHour, rule.NewHour, 0, 23);
    }
  }
}

}  // namespace tavren
