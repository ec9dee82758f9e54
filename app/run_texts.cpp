/*
 * Builds the settings record of one run from the user's texts and words what went wrong in the
 * user's own terms. SettingsOfTexts lays the given texts over the defaults and refuses a malformed
 * one at once. CheckSettings comes later, on the complete record, and translates a refused field
 * back to an option through NameOf, so it needs the same options and names the record was built
 * with. No state is kept between calls.
 */
#include "app/run_texts.h"

#include <sstream>
#include <tuple>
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

// The option the user typed (or the zone, which filled it) for a field of the
// settings that the run's own checks refused.
std::string NameOf(const std::string& field, const GenerateOptions& o, const SettingNames& names) {
  // A value with no text of its own is blamed on the zone or place, if one was given, as that
  // filled it. Tz wins when both are present.
  const auto given = [&](const std::optional<std::string>& text, std::string_view name) {
    if (text || (!o.Tz && !o.Place)) return std::string(name);
    return std::string(o.Tz ? names.Tz : names.Place);
  };
  if (field.starts_with("Place.Latitude")) return given(o.Latitude, names.Latitude);
  if (field.starts_with("Place.Longitude")) return given(o.Longitude, names.Longitude);
  if (field == "ZoneHours") return given(o.Zone, names.Zone);
  if (field == "StartDate") return std::string(names.From);
  if (field == "EndDate") {
    return std::string(names.To) +
           (o.To ? "" : " (one year after " + std::string(names.From) + ")");
  }
  if (field.starts_with("DstRules[0]")) return given(o.Dst1, names.Dst1);
  if (field.starts_with("DstRules[1]")) return given(o.Dst2, names.Dst2);
  return field;
}

}  // namespace

GenerationSettings SettingsOfTexts(const GenerateOptions& o, const GenerationSettings& defaults,
                                   const SettingNames& names) {
  GenerationSettings s = defaults;
  if (o.Latitude) s.Place.Latitude = ParsePlaceAngle(*o.Latitude, names.Latitude, 'N', 'S');
  if (o.Longitude) s.Place.Longitude = ParsePlaceAngle(*o.Longitude, names.Longitude, 'E', 'W');
  if (o.Zone) s.ZoneHours = ParseZoneHours(*o.Zone, names.Zone);
  // Must precede the end date, which is derived from this start when no end text is given. The
  // EndDate in `defaults` is therefore not kept, even when neither date is given.
  if (o.From) s.StartDate = ParseDate(*o.From, names.From);
  // The end date follows an explicit start date as the window's load would set it.
  s.EndDate = o.To ? ParseDate(*o.To, names.To) : OneYearLater(s.StartDate);
  if (o.Dst1) s.DstRules[0] = ParseDstRule(*o.Dst1, names.Dst1);
  if (o.Dst2) s.DstRules[1] = ParseDstRule(*o.Dst2, names.Dst2);
  if (o.Method) s.Method = ParseMethod(*o.Method, names.Method);
  s.WantSunData = !o.NoSun;
  s.WantDaylightSaving = !o.NoDst;
  s.WantSigns = !o.NoSigns;
  s.WantMoonTimes = !o.NoMoon;
  return s;
}

std::vector<std::string> PlaceNotes(const GenerateOptions& o, const SettingNames& names) {
  std::vector<std::string> notes;
  for (const auto& [text, name, positive, negative] :
       {std::tuple{o.Latitude, names.Latitude, 'N', 'S'},
        std::tuple{o.Longitude, names.Longitude, 'E', 'W'}}) {
    if (!text) continue;
    // The note is empty for degrees and minutes, where nothing was rounded. An angle that
    // ParsePlaceAngle refuses throws from here too.
    if (std::string note = PlaceAngleNote(*text, name, positive, negative); !note.empty())
      notes.push_back(std::move(note));
  }
  return notes;
}

void CheckSettings(const GenerationSettings& s, const GenerateOptions& o,
                   const SettingNames& names) {
  try {
    ValidateSettings(s);
  } catch (const SettingsError& e) {
    // Without a field name there is nothing to translate, so the original exception goes on
    // unchanged.
    if (e.Setting().empty()) throw;
    throw SettingsError(NameOf(e.Setting(), o, names), e.Problem());
  }
}

}  // namespace tavren
