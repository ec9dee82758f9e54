// The one input of a generation run, as the window (or the command line) reads
// it, and the checks that keep a run from starting on values it cannot write.
#pragma once

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

#include "astronom/place.h"
#include "calendar/clock_rule.h"
#include "calendar/numbers.h"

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

// A setting that a run refuses; the message names the setting and the problem.
class SettingsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
  // what() is "setting: problem"; the parts stay apart so that a window can
  // point at the control behind the setting.
  SettingsError(const std::string& setting, const std::string& problem)
      : std::invalid_argument(setting + ": " + problem), setting_(setting), problem_(problem) {}

  const std::string& Setting() const { return setting_; }  // empty when not given apart
  const std::string& Problem() const { return problem_; }

 private:
  std::string setting_;
  std::string problem_;
};

// The zones of the world, in whole hours east of UT.
inline constexpr int MinZoneHours = -12;
inline constexpr int MaxZoneHours = 14;

// Throws SettingsError unless a run can write these settings: a place that
// exists (at most 90 degrees of latitude and 180 of longitude), a zone of the
// world (-12 to +14 hours), valid dates whose day numbers lie in
// -32767..32767 (15 April 1910 to 16 September 2089), a Moon range of at most
// 32767 days when the Moon option is on, and rules inside their ranges when
// the daylight-saving option is on. The error names the record's field
// ("Place.Latitude", "ZoneHours", "StartDate", "DstRules[1].Month").
void ValidateSettings(const GenerationSettings& settings);

// The place's checks for one angle given as whole degrees and minutes
// (`limit` 90 for a latitude, 180 for a longitude), which also refuse
// minutes of 60 or more; the error names `degreesSetting` or
// `minutesSetting`.
void ValidateAngle(int degrees, int minutes, int limit, const std::string& degreesSetting,
                   const std::string& minutesSetting);
void ValidateZone(int hours, const std::string& setting);

// "2024-12-21".
std::string IsoDate(std::chrono::year_month_day date);

}  // namespace tavren
