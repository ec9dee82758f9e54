// app/: the top floor. Here live the generation run (this file) and what it
// reads: the settings as texts (settings_text), each method's day source
// (day_sources) and the program's folder (program_folder), shared by the
// command line in app/cli/ and the window in app/window/; the tz rules are in
// app/zones/, the year's picture in app/plot/. Code here uses the standard
// library and the libraries below (calendar/, astronom/, precise/,
// datafile/), never its own subfolders but internal/.
//
// One generation run: the settings in, the complete data file out.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/text.h"
#include "datafile/settings.h"
#include "datafile/signs_block.h"
#include "datafile/sun_block.h"
#include "datafile/threads.h"

namespace tavren {

// The same day and month a calendar year later; 29 February gives 28 February.
std::chrono::year_month_day OneYearLater(std::chrono::year_month_day date);

// Today's date from the clock seam.
std::chrono::year_month_day Today();

// The window's defaults: 41° 23' N, 2° 11' E, zone +1, every option ticked,
// today to one year later, last Sunday of March at 02:00 is 03:00 and last
// Sunday of October at 03:00 is 02:00.
GenerationSettings DefaultGenerationSettings();

// What a run that wrote its file has to tell the user besides the file itself.
struct GenerationResult {
  std::optional<SunBlockFit> Sun;  // when the sun block was written
  // What the device will lack or get wrong with this file, one sentence each
  // without a closing full stop; the run succeeded all the same. In English,
  // and as words for the window and the page.
  std::vector<std::string> Warnings;
  std::vector<Text> WarningWords;
  // With a reference file whose sun times are worth a warning (then the first
  // of Warnings): what the precise method's pieces read for the same settings,
  // so that each front end offers that method in its own words.
  std::optional<SunBlockFit> PreciseSun;
  // The sign searches that ran out of steps, in file order: the file holds
  // each pair from the last step, and each front end tells the user after the
  // run.
  std::vector<SignSearchFailure> SignFailures;
};

// A sun block whose tolerance or whose times as the device reads them are
// further off than this (minutes) is worth a warning.
inline constexpr int SunWarningMinutes = 5;

// Whole minutes that bound a difference, as the run reports them: 2.1 gives
// 3, 2.0 gives 2.
int MinutesAtMost(double minutes);

// "sun pieces: 15 (tolerance 2 min), within 3 min of the daily times": the
// words, and the English the command line prints.
Text SunFitWords(const SunBlockFit& fit);
std::string SunFitText(const SunBlockFit& fit);

// The remedy for a reference file's sun warning: "`choice` reads them within
// 3 min (sunrise and sunset) and 12 min (twilight)", `choice` naming the
// precise method as the front end offers it ("--method precise"); the words,
// and the English.
Text PreciseRemedyWords(const SunBlockFit& precise, TextArgument choice);
std::string PreciseRemedy(const SunBlockFit& precise, std::string_view choice);

// The result's warnings, the sun's ended by PreciseRemedy when it has one.
std::vector<Text> WarningWordsWithRemedy(const GenerationResult& result, TextArgument choice);
std::vector<std::string> WarningsWithRemedy(const GenerationResult& result,
                                            std::string_view choice);

// The warnings of a run with these settings whose sun block, if written, cost
// `sun`: the words, and the English of GenerationResult::Warnings.
std::vector<Text> RunWarningWords(const GenerationSettings& settings,
                                  const std::optional<SunBlockFit>& sun);
std::vector<std::string> RunWarnings(const GenerationSettings& settings,
                                     const std::optional<SunBlockFit>& sun);

// Checks the settings (SettingsError), writes the start block, the sun,
// daylight-saving and sign blocks when their options are on, and the Moon
// block, in that order, and puts the file in place of `output`. On any failure
// nothing is written and an earlier file at `output` stays as it was. A sign
// search that runs out of steps stops nothing: the result holds it. The sun
// table's days, the sign searches and the Moon's days are computed on up to
// `threads` threads (AllCores: the machine's cores, up to DefaultMaxThreads);
// the bytes are the same for any count. A caller that runs several places at
// once passes 1.
GenerationResult RunGeneration(const GenerationSettings& settings,
                               const std::filesystem::path& output, unsigned threads = AllCores);

// Writes the blocks of a run into `file` without checking the settings, from
// the day source of the settings' method (RunDaySource).
GenerationResult WriteDataFile(DataFile& file, const GenerationSettings& settings,
                               unsigned threads = AllCores);

}  // namespace tavren
