/*
 * Carries a run from its settings to a written data file and words what came of it. RunGeneration
 * checks the settings, creates the file, has the blocks written on one work team and closes the
 * file. The inner WriteDataFile also collects the sun fit, the sign failures and the warnings, and
 * for a poor fit by the reference method it fits the precise method's sun pieces in memory, as a
 * remedy to offer. Messages are built as translatable Text, with English strings derived beside
 * them. The warning about the sun times, when there is one, comes first in the list, and the
 * remedy is attached on the strength of that order.
 */
#include "app/generation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "app/day_sources.h"
#include "calendar/clock.h"
#include "datafile/layout.h"
#include "datafile/write_data_file.h"
#include "parallel/work_team.h"

namespace tavren {

using namespace std::chrono;

// Adding a year to 29 February gives a date that does not exist, so the last day of that month is
// taken: 2024-02-29 leads to 2025-02-28.
year_month_day OneYearLater(year_month_day date) {
  const year_month_day next = date + years{1};
  return next.ok() ? next : year_month_day{next.year() / next.month() / last};
}

year_month_day Today() {
  const LocalDateTime now = PresentLocalDateTime();
  return year{now.Year} / month{static_cast<unsigned>(now.Month)} /
         day{static_cast<unsigned>(now.Day)};
}

// The dates come from the local clock at each call, so defaults fetched on different days differ.
// The end is derived from the stored start, not from a second look at the clock, which could fall
// past midnight.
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

// Rounds up, so that "within N min" holds for the figure given: 3.2 becomes 4. The small amount
// taken off first keeps floating-point noise from adding a minute, so 3.0000000001 stays 3.
int MinutesAtMost(double minutes) { return static_cast<int>(std::ceil(minutes - 1e-9)); }

namespace {

// "2025" or "2025 to 2030".
TextArgument Years(int from, int to) {
  if (from == to) return from;
  return Say(TAVREN_TEXT("Run", "%1 to %2"), {from, to});
}

}  // namespace

Text SunFitWords(const SunBlockFit& fit) {
  const int riseSet = MinutesAtMost(fit.RiseSetDifferenceMinutes);
  const int twilight = MinutesAtMost(fit.TwilightDifferenceMinutes);
  // A tolerance of 0 marks a best fit, which is described by its years; otherwise the tolerance
  // itself is named. In either form the two differences share one figure when they agree after
  // rounding up, as 2.1 and 2.9 do at 3 min.
  if (fit.ToleranceMinutes == 0) {
    const TextArgument years = Years(fit.FirstYear, fit.LastYear);
    if (riseSet == twilight) {
      return Say(
          TAVREN_TEXT("Run",
                      "sun pieces: %1 (best fit to %2), read within %3 min of the daily times"),
          {fit.SegmentCount, years, riseSet});
    }
    return Say(TAVREN_TEXT("Run",
                           "sun pieces: %1 (best fit to %2), read within %3 min of the daily "
                           "sunrise and sunset, %4 min of the twilight times"),
               {fit.SegmentCount, years, riseSet, twilight});
  }
  if (riseSet == twilight) {
    return Say(
        TAVREN_TEXT("Run", "sun pieces: %1 (tolerance %2 min), within %3 min of the daily times"),
        {fit.SegmentCount, fit.ToleranceMinutes, riseSet});
  }
  return Say(TAVREN_TEXT("Run",
                         "sun pieces: %1 (tolerance %2 min), within %3 min of the daily sunrise "
                         "and sunset, %4 min of the twilight times"),
             {fit.SegmentCount, fit.ToleranceMinutes, riseSet, twilight});
}

std::string SunFitText(const SunBlockFit& fit) { return InEnglish(SunFitWords(fit)); }

namespace {

// Whether the sun block's times are far enough off for a warning.
bool SunWorthWarning(const SunBlockFit& sun) {
  // Must hold in the same cases in which RunWarningWords writes its sun warning, with the same
  // rounded figures and limit. The precise fit is computed on this answer, and its remedy is then
  // joined to the first warning, which has to be the one about the sun.
  return MinutesAtMost(sun.RiseSetDifferenceMinutes) > SunWarningMinutes ||
         MinutesAtMost(sun.TwilightDifferenceMinutes) > SunWarningMinutes ||
         sun.ToleranceMinutes > SunWarningMinutes;
}

}  // namespace

// The caller's choice becomes the subject of the sentence, so it should name the way to pick the
// precise method. As in SunFitWords, equal rounded figures are told once.
Text PreciseRemedyWords(const SunBlockFit& precise, TextArgument choice) {
  const int riseSet = MinutesAtMost(precise.RiseSetDifferenceMinutes);
  const int twilight = MinutesAtMost(precise.TwilightDifferenceMinutes);
  if (riseSet == twilight)
    return Say(TAVREN_TEXT("Run", "%1 reads them within %2 min"), {std::move(choice), riseSet});
  return Say(
      TAVREN_TEXT("Run", "%1 reads them within %2 min (sunrise and sunset) and %3 min (twilight)"),
      {std::move(choice), riseSet, twilight});
}

std::string PreciseRemedy(const SunBlockFit& precise, std::string_view choice) {
  return InEnglish(PreciseRemedyWords(precise, std::string(choice)));
}

std::vector<Text> WarningWordsWithRemedy(const GenerationResult& result, TextArgument choice) {
  std::vector<Text> warnings = result.WarningWords;
  // PreciseSun is filled after a poor reference fit, and then the front warning is the one about
  // the sun times. A warning put before it in RunWarningWords would receive the remedy by mistake.
  // The list is a copy, so the result keeps its warnings without the remedy and can be worded
  // again with another choice.
  if (result.PreciseSun && !warnings.empty()) {
    warnings.front() = Say(TAVREN_TEXT("Run", "%1; %2"),
                           {warnings.front(), PreciseRemedyWords(*result.PreciseSun, choice)});
  }
  return warnings;
}

std::vector<std::string> WarningsWithRemedy(const GenerationResult& result,
                                            std::string_view choice) {
  // Works on the finished English strings; the "; " here has to match the pattern in
  // WarningWordsWithRemedy for both to read alike.
  std::vector<std::string> warnings = result.Warnings;
  if (result.PreciseSun && !warnings.empty())
    warnings.front() += "; " + PreciseRemedy(*result.PreciseSun, choice);
  return warnings;
}

// The order is part of the contract: the sun first, then years outside the table, then an empty
// Moon block. Without a sun fit the first part is skipped, and the list may come back empty.
std::vector<Text> RunWarningWords(const GenerationSettings& s,
                                  const std::optional<SunBlockFit>& sun) {
  std::vector<Text> warnings;
  if (sun) {
    struct Off {
      Text what;
      int minutes;
    };
    // Holds at most two entries, and their number picks the sentence below; with none, nothing is
    // said about the sun.
    std::vector<Off> off;
    const int riseSet = MinutesAtMost(sun->RiseSetDifferenceMinutes);
    const int twilight = MinutesAtMost(sun->TwilightDifferenceMinutes);
    if (riseSet > SunWarningMinutes)
      off.push_back({Say(TAVREN_TEXT("Run", "sunrise and sunset")), riseSet});
    if (twilight > SunWarningMinutes)
      off.push_back({Say(TAVREN_TEXT("Run", "twilight times")), twilight});
    // The tolerance counts by itself only when both measured differences are within the limit. It
    // then stands as the figure for the sun times as a whole, so no separate claim is made about
    // sunrise or twilight.
    if (off.empty() && sun->ToleranceMinutes > SunWarningMinutes)
      off.push_back({Say(TAVREN_TEXT("Run", "sun times")), sun->ToleranceMinutes});
    const bool best = sun->ToleranceMinutes == 0;
    const TextArgument years = Years(sun->FirstYear, sun->LastYear);
    if (off.size() == 1) {
      warnings.push_back(
          best ? Say(TAVREN_TEXT("Run",
                                 "the device's %1 will be off by up to %2 min at this latitude in "
                                 "%3 even with the closest pieces found"),
                     {off[0].what, off[0].minutes, years})
               : Say(TAVREN_TEXT("Run",
                                 "the device's %1 will be off by up to %2 min at this latitude; "
                                 "the sun pieces needed a tolerance of %3 min"),
                     {off[0].what, off[0].minutes, sun->ToleranceMinutes}));
    } else if (off.size() == 2) {
      warnings.push_back(
          best ? Say(TAVREN_TEXT("Run",
                                 "the device's %1 will be off by up to %2 min at this latitude "
                                 "and its %3 by up to %4 min in %5 even with the closest pieces "
                                 "found"),
                     {off[0].what, off[0].minutes, off[1].what, off[1].minutes, years})
               : Say(TAVREN_TEXT("Run",
                                 "the device's %1 will be off by up to %2 min at this latitude "
                                 "and its %3 by up to %4 min; the sun pieces needed a tolerance "
                                 "of %5 min"),
                     {off[0].what, off[0].minutes, off[1].what, off[1].minutes,
                      sun->ToleranceMinutes}));
    }
  }
  if (s.WantDaylightSaving || s.WantSigns) {
    // Names just the blocks that were asked for, so the year warnings do not speak of data the
    // user left out.
    const Text held = s.WantDaylightSaving && s.WantSigns
                          ? Say(TAVREN_TEXT("Run", "daylight-saving changes and sign entries"))
                      : s.WantDaylightSaving ? Say(TAVREN_TEXT("Run", "daylight-saving changes"))
                                             : Say(TAVREN_TEXT("Run", "sign entries"));
    const int start = static_cast<int>(s.StartDate.year());
    const int end = static_cast<int>(s.EndDate.year());
    // The dates may be given in either order, so the years are sorted before they are compared
    // with the table. Only years matter here; month and day play no part.
    const int first = std::min(start, end), last = std::max(start, end);
    const TextArgument table = Years(FirstTableYear, LastTableYear);
    // The missing years end just before the table, or at the file's last year if that is earlier.
    // Dates running from two years before the table into it miss two years, while dates wholly
    // before it miss just their own.
    if (first < FirstTableYear) {
      warnings.push_back(
          Say(TAVREN_TEXT("Run",
                          "the dates reach back to %1, but the file holds %2 for "
                          "%3 only: the device has none for %4"),
              {first, held, table, Years(first, std::min(last, FirstTableYear - 1))}));
    }
    // Tested apart from the case above, so dates that overrun the table at both ends get two
    // warnings. The missing years begin after the table, or at the file's first year if that is
    // later.
    if (last > LastTableYear) {
      warnings.push_back(Say(TAVREN_TEXT("Run",
                                         "the dates reach %1, but the file holds %2 for %3 only: "
                                         "the device has none for %4"),
                             {last, held, table, Years(std::max(first, LastTableYear + 1), last)}));
    }
  }
  // Whole dates are compared, not years, and a file of a single day, with equal dates, gets no
  // warning.
  if (s.WantMoonTimes && std::chrono::sys_days{s.EndDate} < std::chrono::sys_days{s.StartDate}) {
    warnings.push_back(Say(TAVREN_TEXT(
        "Run", "the final date comes before the starting date, so the Moon block holds no days")));
  }
  return warnings;
}

std::vector<std::string> RunWarnings(const GenerationSettings& s,
                                     const std::optional<SunBlockFit>& sun) {
  std::vector<std::string> warnings;
  for (const Text& warning : RunWarningWords(s, sun)) warnings.push_back(InEnglish(warning));
  return warnings;
}

namespace {

// The run on one team: the precise sky's places, the blocks' days and the sun
// fit queue their items on it, so that its helpers start once.
GenerationResult WriteDataFile(DataFile& file, const GenerationSettings& settings, WorkTeam& team) {
  // The source is built on the same team that then writes the blocks, and it has to outlive the
  // write below, which takes it by reference.
  const std::unique_ptr<DaySource> source = RunDaySource(settings, team);
  GenerationResult result;
  WrittenBlocks written = WriteDataFile(file, settings, *source, team);
  result.Sun = written.Sun;
  result.SignFailures = std::move(written.SignFailures);
  if (result.Sun && result.Sun->ToleranceMinutes == 0) {
    // A best fit's March years reach into the year before a file that starts
    // in January or February; the user knows the file's own years.
    const int start = static_cast<int>(settings.StartDate.year());
    const int end = static_cast<int>(settings.EndDate.year());
    // Done before the warnings are worded, since they name these years. For a file from January
    // 2025 to January 2026 they read 2025 to 2026, whichever March years the fit used.
    result.Sun->FirstYear = std::min(start, end);
    result.Sun->LastYear = std::max(start, end);
  }
  result.WarningWords = RunWarningWords(settings, result.Sun);
  // Rendered one for one, so an index means the same warning in both lists.
  for (const Text& warning : result.WarningWords) result.Warnings.push_back(InEnglish(warning));
  if (settings.Method == GenerationMethod::Reference && result.Sun &&
      SunWorthWarning(*result.Sun)) {
    // The remedy's figures: the precise method's pieces for the same place.
    GenerationSettings sunOnly = settings;
    // The switch to the precise method also ends the recursion: the inner call fails the test
    // above and looks for no remedy of its own.
    sunOnly.Method = GenerationMethod::Precise;
    // With the other blocks turned off, the second run skips the Moon's dates in RunDaySource and
    // costs little beyond the sky and the sun fit.
    sunOnly.WantMoonTimes = sunOnly.WantDaylightSaving = sunOnly.WantSigns = false;
    // The pieces are written to memory and dropped, so the user's file is untouched; just the
    // fit's figures are kept, and the inner run's warnings are discarded.
    DataFile scratch = DataFile::InMemory();
    result.PreciseSun = WriteDataFile(scratch, sunOnly, team).Sun;
  }
  return result;
}

}  // namespace

// Writes into a file the caller owns. Unlike RunGeneration it neither checks the settings nor
// closes the file, so both remain with the caller.
GenerationResult WriteDataFile(DataFile& file, const GenerationSettings& settings,
                               unsigned threads) {
  WorkTeam team(RunThreads(threads));
  return WriteDataFile(file, settings, team);
}

GenerationResult RunGeneration(const GenerationSettings& settings,
                               const std::filesystem::path& output, unsigned threads) {
  // Comes before the file is created, so settings that are refused with an exception leave
  // whatever is at the output path as it was.
  ValidateSettings(settings);
  DataFile file = DataFile::Create(output);
  WorkTeam team(RunThreads(threads));
  GenerationResult result = WriteDataFile(file, settings, team);
  // The helpers end while the file goes to the disk.
  team.Dismiss();
  file.Close();
  return result;
}

}  // namespace tavren
