// The settings of one run from the texts the user gave, as `generate` reads
// its options; `batch` reads each row of its places file the same way.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/places/place_table.h"
#include "app/run_texts.h"
#include "datafile/settings.h"

// Declared only: the places file and the batch run read settings without the
// command-line parser, whose header builds its validators in every file.
namespace CLI {
class App;
}

namespace tavren {

// What --place takes, for every command that takes it.
inline constexpr const char* PlaceOptionHelp =
    "A town of at least 1000 people, such as Barcelona, \"Sao Paulo\" or \"Valencia, ES\" (any "
    "case, accents and language; a country's code or name after a comma): fills --latitude and "
    "--longitude, and as --tz its zone does --zone, --dst1 and --dst2 when not given";

// The town `text` names (`setting` names the option or column for a
// refusal), with the notes for the user: which town and, for a name of
// several, how to name another. Throws SettingsError for a name of none.
// Throws the SettingsError of a refused town (Setting::City) named `setting`.
[[noreturn]] void RefusePlace(std::string_view setting, const std::string& problem);

struct NamedTown {
  Town Found;
  std::vector<std::string> Notes;
};
NamedTown FindTown(std::string_view text, std::string_view setting);

// --place of day, show and plot: the town's place as the two texts
// --latitude and --longitude take ("41 23 N", "2 10 E"), its notes on `err`
// as "tavren-cli: --place NAME: ...". Refused beside either of them. Returns
// the town, none without --place.
std::optional<Town> PlaceOption(const std::optional<std::string>& place,
                                std::optional<std::string>& latitude,
                                std::optional<std::string>& longitude, std::ostream& err);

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
