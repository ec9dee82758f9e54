#include "datafile/settings.h"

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

}  // namespace

void ValidateSettings(const GenerationSettings& settings) {
  CheckDate("StartDate", settings.StartDate);
  CheckDate("EndDate", settings.EndDate);
  if (settings.ZoneHours * 60 < Int16Min || settings.ZoneHours * 60 > Int16Max) {
    throw SettingsError("ZoneHours", std::to_string(settings.ZoneHours) +
                                         " hours is too large a zone (its minutes leave 16 bits)");
  }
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
