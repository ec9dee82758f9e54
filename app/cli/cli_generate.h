// The settings of one run from the texts the user gave, as `generate` reads
// its options; `batch` reads each row of its places file the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/settings.h"
#include "datafile/signs_block.h"

// Declared only: the places file and the batch run read settings without the
// command-line parser, whose header builds its validators in every file.
namespace CLI {
class App;
}

namespace tavren {

// The texts of one run; an empty optional is a setting not given.
struct GenerateOptions {
  std::optional<std::string> Latitude, Longitude, Zone, From, To, Dst1, Dst2, Tz;
  bool NoSun = false, NoDst = false, NoSigns = false, NoMoon = false;
};

// The options --no-sun, --no-dst, --no-signs and --no-moon.
void AddBlockFlags(CLI::App& command, GenerateOptions& options);

// What refusals call each text: generate's options, or the columns of batch.
struct SettingNames {
  std::string_view Latitude = "--latitude", Longitude = "--longitude", Zone = "--zone",
                   From = "--from", To = "--to", Dst1 = "--dst1", Dst2 = "--dst2", Tz = "--tz";
};

// The settings of the texts given, the others from `defaults` (the window's,
// whose dates are today's: read them once for many runs), checked as a run
// checks them. Throws SettingsError naming the setting by `names` (its Tz for
// what the zone filled). A tz zone fills what no text gave; its notes for
// the user go to `notes`.
GenerationSettings SettingsFrom(const GenerateOptions& options, const GenerationSettings& defaults,
                                std::vector<std::string>& notes, const SettingNames& names = {});

// "Error determinating sign (year 2012, longitude 90 degrees); the pair is
// written from the last step".
std::string SignFailureNote(const SignSearchFailure& failure);

}  // namespace tavren
