// The settings of one run from the texts the user gave, as `generate` reads
// its options; `batch` reads each row of its places file the same way.
#pragma once

#include <string>
#include <vector>

#include "app/run_texts.h"
#include "datafile/settings.h"

// Declared only: the places file and the batch run read settings without the
// command-line parser, whose header builds its validators in every file.
namespace CLI {
class App;
}

namespace tavren {

// The option --method.
void AddMethodOption(CLI::App& command, GenerateOptions& options);

// The options --no-sun, --no-dst, --no-signs and --no-moon.
void AddBlockFlags(CLI::App& command, GenerateOptions& options);

// The settings of the texts given, the others from `defaults` (the window's,
// whose dates are today's: read them once for many runs), checked as a run
// checks them. Throws SettingsError naming the setting by `names` (its Tz for
// what the zone filled). A tz zone fills what no text gave; its notes for
// the user go to `notes`, what decimal degrees were rounded to to `placeNotes`.
GenerationSettings SettingsFrom(const GenerateOptions& options, const GenerationSettings& defaults,
                                std::vector<std::string>& notes, const SettingNames& names = {},
                                std::vector<std::string>* placeNotes = nullptr);

}  // namespace tavren
