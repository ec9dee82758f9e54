#include "app/generation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "app/day_sources.h"
#include "calendar/clock.h"
#include "datafile/layout.h"
#include "datafile/write_data_file.h"

namespace tavren {

using namespace std::chrono;

year_month_day OneYearLater(year_month_day date) {
  const year_month_day next = date + years{1};
  return next.ok() ? next : year_month_day{next.year() / next.month() / last};
}

year_month_day Today() {
  const LocalDateTime now = PresentLocalDateTime();
  return year{now.Year} / month{static_cast<unsigned>(now.Month)} /
         day{static_cast<unsigned>(now.Day)};
}

GenerationSettings DefaultGenerationSettings() {
  GenerationSettings s;
  s.Place = {ArcMinutes(41, 23), ArcMinutes(2, 11)};
  s.ZoneHours = 1;
  s.WantSunData = s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = true;
  s.StartDate = Today();
  s.EndDate = OneYearLater(s.StartDate);
  s.DstRules[0] = {LastOccurrence, 7, 3, 2, 3};   // last Sunday of March at 02:00 is 03:00
  s.DstRules[1] = {LastOccurrence, 7, 10, 3, 2};  // last Sunday of October at 03:00 is 02:00
  return s;
}

int MinutesAtMost(double minutes) { return static_cast<int>(std::ceil(minutes - 1e-9)); }

namespace {

// "2025" or "2025 to 2030".
std::string YearsText(int from, int to) {
  return from == to ? std::to_string(from) : std::to_string(from) + " to " + std::to_string(to);
}

}  // namespace

std::string SunFitText(const SunBlockFit& fit) {
  const int riseSet = MinutesAtMost(fit.RiseSetDifferenceMinutes);
  const int twilight = MinutesAtMost(fit.TwilightDifferenceMinutes);
  const bool best = fit.ToleranceMinutes == 0;
  std::string text = "sun pieces: " + std::to_string(fit.SegmentCount) + " (" +
                     (best ? "best fit to " + YearsText(fit.FirstYear, fit.LastYear)
                           : "tolerance " + std::to_string(fit.ToleranceMinutes) + " min") +
                     "), " + (best ? "read " : "") + "within ";
  if (riseSet == twilight) return text + std::to_string(riseSet) + " min of the daily times";
  return text + std::to_string(riseSet) + " min of the daily sunrise and sunset, " +
         std::to_string(twilight) + " min of the twilight times";
}

namespace {

// Whether the sun block's times are far enough off for a warning.
bool SunWorthWarning(const SunBlockFit& sun) {
  return MinutesAtMost(sun.RiseSetDifferenceMinutes) > SunWarningMinutes ||
         MinutesAtMost(sun.TwilightDifferenceMinutes) > SunWarningMinutes ||
         sun.ToleranceMinutes > SunWarningMinutes;
}

}  // namespace

std::string PreciseRemedy(const SunBlockFit& precise, std::string_view choice) {
  const int riseSet = MinutesAtMost(precise.RiseSetDifferenceMinutes);
  const int twilight = MinutesAtMost(precise.TwilightDifferenceMinutes);
  const std::string text = std::string(choice) + " reads them within ";
  if (riseSet == twilight) return text + std::to_string(riseSet) + " min";
  return text + std::to_string(riseSet) + " min (sunrise and sunset) and " +
         std::to_string(twilight) + " min (twilight)";
}

std::vector<std::string> WarningsWithRemedy(const GenerationResult& result,
                                            std::string_view choice) {
  std::vector<std::string> warnings = result.Warnings;
  if (result.PreciseSun && !warnings.empty())
    warnings.front() += "; " + PreciseRemedy(*result.PreciseSun, choice);
  return warnings;
}

std::vector<std::string> RunWarnings(const GenerationSettings& s,
                                     const std::optional<SunBlockFit>& sun) {
  std::vector<std::string> warnings;
  if (sun) {
    struct Off {
      const char* what;
      int minutes;
    };
    std::vector<Off> off;
    const int riseSet = MinutesAtMost(sun->RiseSetDifferenceMinutes);
    const int twilight = MinutesAtMost(sun->TwilightDifferenceMinutes);
    if (riseSet > SunWarningMinutes) off.push_back({"sunrise and sunset", riseSet});
    if (twilight > SunWarningMinutes) off.push_back({"twilight times", twilight});
    if (off.empty() && sun->ToleranceMinutes > SunWarningMinutes)
      off.push_back({"sun times", sun->ToleranceMinutes});
    if (!off.empty()) {
      std::string text = "the device's " + std::string(off[0].what) + " will be off by up to " +
                         std::to_string(off[0].minutes) + " min at this latitude";
      if (off.size() > 1) {
        text += " and its " + std::string(off[1].what) + " by up to " +
                std::to_string(off[1].minutes) + " min";
      }
      if (sun->ToleranceMinutes == 0) {
        text += " in " + YearsText(sun->FirstYear, sun->LastYear) +
                " even with the closest pieces found";
      } else {
        text += "; the sun pieces needed a tolerance of " + std::to_string(sun->ToleranceMinutes) +
                " min";
      }
      warnings.push_back(text);
    }
  }
  if (s.WantDaylightSaving || s.WantSigns) {
    const std::string held = s.WantDaylightSaving && s.WantSigns
                                 ? "daylight-saving changes and sign entries"
                             : s.WantDaylightSaving ? "daylight-saving changes"
                                                    : "sign entries";
    const int start = static_cast<int>(s.StartDate.year());
    const int end = static_cast<int>(s.EndDate.year());
    const int first = std::min(start, end), last = std::max(start, end);
    const std::string only = ", but the file holds " + held + " for " +
                             YearsText(FirstTableYear, LastTableYear) +
                             " only: the device has none for ";
    if (first < FirstTableYear) {
      warnings.push_back("the dates reach back to " + std::to_string(first) + only +
                         YearsText(first, std::min(last, FirstTableYear - 1)));
    }
    if (last > LastTableYear) {
      warnings.push_back("the dates reach " + std::to_string(last) + only +
                         YearsText(std::max(first, LastTableYear + 1), last));
    }
  }
  if (s.WantMoonTimes && std::chrono::sys_days{s.EndDate} < std::chrono::sys_days{s.StartDate}) {
    warnings.push_back(
        "the final date comes before the starting date, so the Moon block holds no days");
  }
  return warnings;
}

GenerationResult WriteDataFile(DataFile& file, const GenerationSettings& settings,
                               const SignFailureHandler& onSignFailure, unsigned threads) {
  const std::unique_ptr<DaySource> source = RunDaySource(settings, threads);
  GenerationResult result;
  result.Sun = WriteDataFile(file, settings, *source, onSignFailure, threads);
  if (result.Sun && result.Sun->ToleranceMinutes == 0) {
    // A best fit's March years reach into the year before a file that starts
    // in January or February; the user knows the file's own years.
    const int start = static_cast<int>(settings.StartDate.year());
    const int end = static_cast<int>(settings.EndDate.year());
    result.Sun->FirstYear = std::min(start, end);
    result.Sun->LastYear = std::max(start, end);
  }
  result.Warnings = RunWarnings(settings, result.Sun);
  if (settings.Method == GenerationMethod::Reference && result.Sun &&
      SunWorthWarning(*result.Sun)) {
    // The remedy's figures: the precise method's pieces for the same place,
    // where this build has that method.
    GenerationSettings sunOnly = settings;
    sunOnly.Method = GenerationMethod::Precise;
    sunOnly.WantMoonTimes = sunOnly.WantDaylightSaving = sunOnly.WantSigns = false;
    try {
      DataFile scratch = DataFile::InMemory();
      result.PreciseSun = WriteDataFile(scratch, sunOnly, {}, threads).Sun;
    } catch (const SettingsError& e) {
      if (e.Refused().Why != Reason::MethodNotBuilt) throw;
    }
  }
  return result;
}

GenerationResult RunGeneration(const GenerationSettings& settings,
                               const std::filesystem::path& output,
                               const SignFailureHandler& onSignFailure, unsigned threads) {
  ValidateSettings(settings);
  DataFile file = DataFile::Create(output);
  GenerationResult result = WriteDataFile(file, settings, onSignFailure, threads);
  file.Close();
  return result;
}

}  // namespace tavren
