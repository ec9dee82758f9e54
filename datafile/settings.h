// The one input of a generation run, as the window (or the command line) reads
// it, and the checks that keep a run from starting on values it cannot write.
#pragma once

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

#include "calendar/numbers.h"

namespace tavren {

// One daylight-saving rule as the selected positions of the window's five lists
// (0-based; -1 when no item is selected).
struct DstRule {
  Int16 OccurrenceIndex = 0;  // 0..3 first to fourth, 4 last
  Int16 WeekdayIndex = 0;     // 0..6 Monday to Sunday
  Int16 MonthIndex = 0;       // 0..11 January to December
  Int16 AtHourIndex = 0;      // 0..23, the hour at which the clock is changed
  Int16 NewHourIndex = 0;     // 0..23, the hour the clock shows after the change

  friend bool operator==(const DstRule&, const DstRule&) = default;
};

// How the times are computed: the reference method, whose files the readers
// know byte for byte, or the precise sky (ERFA's positions, the almanacs'
// rise and set), which fills the same blocks of the same format.
enum class Method { Reference, Precise };

struct GenerationSettings {
  // Whole numbers; degrees and minutes both carry the sign of the hemisphere
  // (south and west negative).
  double LatitudeDegrees = 0;
  double LatitudeMinutes = 0;
  double LongitudeDegrees = 0;
  double LongitudeMinutes = 0;
  Int16 ZoneHours = 0;  // hours east of UT
  bool WantSunData = false;
  bool WantMoonTimes = false;
  bool WantDaylightSaving = false;
  bool WantSigns = false;
  std::chrono::year_month_day StartDate{};
  std::chrono::year_month_day EndDate{};
  std::array<DstRule, 2> DstRules{};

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
// exists (whole minutes below 60, at most 90 degrees of latitude and 180 of
// longitude), a zone of the world (-12 to +14 hours), valid dates whose day
// numbers lie in -32767..32767 (15 April 1910 to 16 September 2089), a Moon
// range of at most 32767 days when the Moon option is on, and rule positions
// inside their lists when the daylight-saving option is on. The error names
// the record's field ("LatitudeMinutes", "ZoneHours", "StartDate").
void ValidateSettings(const GenerationSettings& settings);

// The same checks for one angle of the place (`limit` 90 for a latitude, 180
// for a longitude) and for a zone, for callers that read them alone; the
// error names `setting`.
void ValidateAngle(double degrees, double minutes, int limit, const std::string& setting);
void ValidateZone(int hours, const std::string& setting);

// "2024-12-21".
std::string IsoDate(std::chrono::year_month_day date);

}  // namespace tavren
