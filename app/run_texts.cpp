/*
 * Turns the texts of one run into a settings record and words what can go wrong with it. Texts are
 * read first and give errors about their form; CheckSettings then tests the finished record, so a
 * zone filled in later must be in place before that call. Both name a setting by the name the user
 * knows it under.
 */
#include "app/run_texts.h"

#include <sstream>
#include <utility>

#include "app/generation.h"
#include "app/settings_text.h"

namespace tavren {

std::string SignFailureNote(const SignSearchFailure& failure) {
  std::ostringstream note;
  note << SignErrorMessage << " (year " << failure.Year << ", longitude " << failure.TargetLongitude
       << " degrees); the pair is written from the last step";
  return note.str();
}

namespace {

// The option the user typed (or the zone, which filled it) for a setting that
// the run's own checks refused.
std::string NameOf(Setting setting, const GenerateOptions& o, const SettingNames& names) {
  const auto given = [&](const std::optional<std::string>& text, std::string_view name) {
    // A value neither typed nor due to a zone or place keeps its own name. With only Tz given, a
    // refused longitude is reported under names.Tz; Tz goes before Place when both are there.
    if (text || (!o.Tz && !o.Place)) return std::string(name);
    return std::string(o.Tz ? names.Tz : names.Place);
  };
  switch (setting) {
    case Setting::Latitude:
      return given(o.Latitude, names.Latitude);
    case Setting::Longitude:
      return given(o.Longitude, names.Longitude);
    case Setting::Zone:
      return given(o.Zone, names.Zone);
    case Setting::EndDate:
      return std::string(names.To) +
             (o.To ? "" : " (one year after " + std::string(names.From) + ")");
    case Setting::Rule1:
      return given(o.Dst1, names.Dst1);
    case Setting::Rule2:
      return given(o.Dst2, names.Dst2);
    default:
      return std::string(names.Of(setting));
  }
}

}  // namespace

GenerationSettings SettingsOfTexts(const GenerateOptions& o, const GenerationSettings& defaults,
                                   const SettingNames& names,
                                   std::vector<std::string>* placeNotes) {
  GenerationSettings s = defaults;
  std::vector<std::string> notes;
  s.Place = ReadPlace(o.Latitude, o.Longitude, s.Place, notes, names);
  // Replaces the caller's list, and only after both coordinates were read, so a refused place
  // leaves it untouched.
  if (placeNotes) *placeNotes = std::move(notes);
  if (o.Zone) s.ZoneHours = ParseZoneHours(*o.Zone, names.Zone);
  if (o.From) s.StartDate = ParseDate(*o.From, Setting::StartDate, names.From);
  // The end date follows an explicit start date as the window's load would set it.
  s.EndDate = o.To ? ParseDate(*o.To, Setting::EndDate, names.To) : OneYearLater(s.StartDate);
  if (o.Dst1) s.DstRules[0] = ParseDstRule(*o.Dst1, Setting::Rule1, names.Dst1);
  if (o.Dst2) s.DstRules[1] = ParseDstRule(*o.Dst2, Setting::Rule2, names.Dst2);
  if (o.Method) s.Method = ParseMethod(*o.Method, names.Method);
  // The switches come from the options alone: one that is not set turns its data on, whatever the
  // defaults say.
  s.WantSunData = !o.NoSun;
  s.WantDaylightSaving = !o.NoDst;
  s.WantSigns = !o.NoSigns;
  s.WantMoonTimes = !o.NoMoon;
  return s;
}

void CheckSettings(const GenerationSettings& s, const GenerateOptions& o,
                   const SettingNames& names) {
  try {
    ValidateSettings(s);
  } catch (const SettingsError& e) {
    // Other matches no option, so its refusal goes on unchanged.
    if (e.Refused().Field == Setting::Other) throw;
    throw SettingsError(e.Refused(), NameOf(e.Refused().Field, o, names));
  }
}

}  // namespace tavren
