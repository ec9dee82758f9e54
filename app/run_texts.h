// The settings of one run from the texts a user gave, as the command line's
// options, the places file's columns and the page's fields give them; the tz
// zone, which needs the system's database, is filled in by app/cli on top.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings_text.h"
#include "datafile/settings.h"
#include "datafile/signs_block.h"

namespace tavren {

// The texts of one run; an empty optional is a setting not given.
struct GenerateOptions {
  std::optional<std::string> Latitude, Longitude, Zone, From, To, Dst1, Dst2, Tz, Method;
  std::optional<std::string> Place;  // a principal city, which stands for its zone
  bool NoSun = false, NoDst = false, NoSigns = false, NoMoon = false;
};

// The settings of the texts given, the others from `defaults`; the end date
// follows a start date given without it as the window's load sets it. Throws
// SettingsError naming the setting by `names`. The zone (options.Tz) is not
// read here, and nothing is checked beyond what each text must be.
// `placeNotes`, when given, receives what decimal degrees were rounded to.
GenerationSettings SettingsOfTexts(const GenerateOptions& options,
                                   const GenerationSettings& defaults,
                                   const SettingNames& names = {},
                                   std::vector<std::string>* placeNotes = nullptr);

// ValidateSettings, its refusal naming the setting by `names` (its Tz for
// what the zone filled) instead of the record's field.
void CheckSettings(const GenerationSettings& settings, const GenerateOptions& options,
                   const SettingNames& names = {});

// "Error determinating sign (year 2012, longitude 90 degrees); the pair is
// written from the last step".
std::string SignFailureNote(const SignSearchFailure& failure);

}  // namespace tavren
