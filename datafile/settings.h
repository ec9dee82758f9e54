// The one input of a generation run, as the window (or the command line) reads
// it, and the checks that keep a run from starting on values it cannot write.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "astronom/place.h"
#include "calendar/clock_rule.h"
#include "calendar/numbers.h"
#include "datafile/refusal.h"

namespace tavren {

// How a run computes its times: the reference method, whose files never
// change, or the precise method of the precise library. Both write the same
// blocks in the same format.
enum class GenerationMethod : Int16 { Reference, Precise };

struct GenerationSettings {
  tavren::Place Place;
  Int16 ZoneHours = 0;  // hours east of UT
  bool WantSunData = false;
  bool WantMoonTimes = false;
  bool WantDaylightSaving = false;
  bool WantSigns = false;
  std::chrono::year_month_day StartDate{};
  std::chrono::year_month_day EndDate{};
  std::array<ClockRule, 2> DstRules{};  // the upper rule row, then the lower
  GenerationMethod Method = GenerationMethod::Reference;

  friend bool operator==(const GenerationSettings&, const GenerationSettings&) = default;
};

// The items of the window's rule lists, in the order of a rule's values
// (the first occurrence, Monday, January first); the lists' own spelling.
inline constexpr std::array<std::string_view, 5> OccurrenceItems = {"First", "Second", "Third",
                                                                    "Fourth", "Last"};
inline constexpr std::array<std::string_view, 7> WeekdayItems = {
    "Moonday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
inline constexpr std::array<std::string_view, 12> MonthItems = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The zones of the world, in whole hours east of UT.
inline constexpr int MinZoneHours = -12;
inline constexpr int MaxZoneHours = 14;

// Throws SettingsError unless a run can write these settings: a place that
// exists (at most 90 degrees of latitude and 180 of longitude), a zone of the
// world (-12 to +14 hours), valid dates whose day numbers lie in
// -32767..32767 (15 April 1910 to 16 September 2089), a Moon range of at most
// 32767 days when the Moon option is on, and rules inside their ranges when
// the daylight-saving option is on. The refusal names the setting and, for a
// rule, the list (Setting::Rule2, SettingPart::Month).
void ValidateSettings(const GenerationSettings& settings);

// The checks of one coordinate (Setting::Latitude or Setting::Longitude):
// the minutes of degrees and minutes run from 0 to 59 (refused as
// SettingPart::Minutes); the coordinate's arc-minutes, without their sign,
// reach at most 90 degrees of latitude or 180 of longitude
// (SettingPart::Degrees).
void ValidateMinutes(int minutes, Setting coordinate);
void ValidateArcMinutes(int arcMinutes, Setting coordinate);
void ValidateZone(int hours);

// "2024-12-21".
std::string IsoDate(std::chrono::year_month_day date);

}  // namespace tavren
