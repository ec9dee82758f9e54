/*
 * Turns a Refusal into English and into the names that front ends look up. RefusalProblem words
 * the reason, RefusalMessage puts the setting's name before it, and SettingsError stores that
 * message as what() beside the refusal itself. When no name is given, RecordFieldName supplies one
 * from the setting and its part. The KeyOf tables are indexed by enumerator value, so their order
 * is tied to the enums in the header.
 */
#include "datafile/refusal.h"

#include <cstdlib>
#include <utility>

#include "astronom/place.h"
#include "datafile/quote.h"
#include "datafile/settings.h"

namespace tavren {

namespace {

// The helpers below word whatever is not Latitude as a longitude, so they suit refusals of a
// coordinate only.
bool IsLatitude(Setting s) { return s == Setting::Latitude; }

// "N or S", "E or W".
std::string Letters(Setting s) { return IsLatitude(s) ? "N or S" : "E or W"; }

std::string Angle(Setting s) { return IsLatitude(s) ? "a latitude" : "a longitude"; }

// The window's default place, in the hemispheres asked for.
std::string PlaceExample(Setting s) {
  return IsLatitude(s) ? " (for example \"41 23 N\" or \"41.3833 N\")"
                       : " (for example \"2 11 E\" or \"2.1833 E\")";
}

constexpr std::string_view RuleExample =
    " (for example \"Last Sunday of March at 02:00 is 03:00\")";

// Why a fraction is refused where the setting is read.
std::string_view WholeBecause(const Refusal& r) {
  // The reason is added after "is not a whole number"; other settings get an empty one and the
  // sentence ends there.
  if (r.Field == Setting::Zone) return ": the file holds whole hours";
  if (r.Part == SettingPart::Degrees || r.Part == SettingPart::Minutes)
    return ": the place is given in whole degrees and minutes";
  return {};
}

// The words follow the quoted text, so they start with a verb. Both hour lists share the default.
std::string ListWords(SettingPart part) {
  switch (part) {
    case SettingPart::Occurrence: {
      std::string words = "is not one of ";
      // The last item is recognised by its text, not its index, and gets no comma after it.
      for (std::string_view item : OccurrenceItems)
        words += std::string(item) + (item == OccurrenceItems.back() ? "" : ", ");
      return words;
    }
    case SettingPart::Weekday:
      return "is not a weekday (Monday to Sunday)";
    case SettingPart::Month:
      return "is not a month (January to December)";
    default:
      return "is not an hour of the list (00:00 to 23:00)";
  }
}

std::string_view ListMeaning(SettingPart part) {
  switch (part) {
    case SettingPart::Occurrence:
      return "first to fourth, or last";
    case SettingPart::Weekday:
      return "Monday to Sunday";
    case SettingPart::Month:
      return "January to December";
    default:
      return "an hour of the day";
  }
}

// Positions count from 0: in "Last Sunday of March at 02:00 is 03:00" the fixed words stand at 2,
// 4 and 6. A position other than 2 or 4 gives "is".
std::string_view SentenceWord(int position) {
  return position == 2 ? "of" : position == 4 ? "at" : "is";
}

}  // namespace

// Each case reads only the fields that its Reason fills, so whoever builds a Refusal must set
// those. Described leaves the switch and returns its Text as it stands, neither quoted nor cut to
// the limit.
std::string RefusalProblem(const Refusal& r, std::size_t quoteLimit) {
  const std::string text = Quoted(r.Text, quoteLimit);
  const auto n = [](int value) { return std::to_string(value); };
  switch (r.Why) {
    case Reason::NotANumber:
      return text + " is not a number";
    case Reason::NotWhole:
      return text + " is not a whole number" + std::string(WholeBecause(r));
    case Reason::OutsideInt16:
      return text + " is outside the 16-bit range " + n(r.Low) + ".." + n(r.High);
    case Reason::Negative:
      return text + " has a negative number; the letter " + Letters(r.Field) +
             " gives the hemisphere" + PlaceExample(r.Field);
    case Reason::MinutesBeyond59:
      return "minutes run from 0 to 59, not " + n(r.Value);
    // High is in degrees but Value in arc-minutes: 5430 is worded as 90 degrees 30 minutes. A
    // text, when there is one, is quoted instead and Value is not read.
    case Reason::AngleBeyondLimit: {
      const std::string limit = Angle(r.Field) + " is at most " + n(r.High) + " degrees, not ";
      if (!r.Text.empty()) return limit + text;
      return limit + n(r.Value / ArcMinutesPerDegree) + " degrees " +
             n(r.Value % ArcMinutesPerDegree) + " minutes";
    }
    case Reason::NotAHemisphere:
      return "the hemisphere " + text + " is not " + Letters(r.Field);
    case Reason::SignAndLetter:
      // Only the sign of Value matters here; 0 would be worded as a plus.
      return text + " has both " + (r.Value < 0 ? "a minus" : "a plus") +
             " and a letter; give the one or the other";
    case Reason::NotAnAngle:
      return text + " is not degrees, minutes and " + Letters(r.Field) +
             ", nor decimal degrees and " + Letters(r.Field) + PlaceExample(r.Field);
    case Reason::ZoneOutsideWorld:
      // The plus before High is fixed text, while a negative Low brings its own sign: -12 and 14
      // give "(-12 to +14 hours)".
      return n(r.Value) + " hours is not a zone of the world (" + n(r.Low) + " to +" + n(r.High) +
             " hours)";
    case Reason::NotADate:
      return text + " is not a date like 2024-12-21 or 21-Dec-2024";
    case Reason::NotACalendarDay:
      // Text takes precedence; Date is read only when Text is empty.
      if (!r.Text.empty()) return text + " is not a date of the calendar";
      return IsoDate(r.Date) + " is not a valid date";
    case Reason::DateOutsideFile:
      // The two limits are written out here and not taken from Low and High, which hold day
      // numbers, so a change of the file's range must be made in these words too.
      return IsoDate(r.Date) + " is outside the dates the file can hold (1910-04-15 to 2089-09-16)";
    case Reason::MoonRangeTooLong:
      return "the range " + IsoDate(r.Date) + " to " + IsoDate(r.Until) + " spans " + n(r.Value) +
             " days; the Moon block holds at most " + n(r.High);
    case Reason::NotARule:
      return text +
             " is not a rule: occurrence, weekday, \"of\", month, \"at\", hour, \"is\", hour" +
             std::string(RuleExample);
    case Reason::WordOutOfPlace:
      // With Value 4 the message says that the word stands where "at" belongs.
      return text + " stands where \"" + std::string(SentenceWord(r.Value)) + "\" belongs" +
             std::string(RuleExample);
    case Reason::NotAnItem:
      return text + " " + ListWords(r.Part);
    case Reason::OutsideList:
      return n(r.Value) + " is not " + n(r.Low) + ".." + n(r.High) + " (" +
             std::string(ListMeaning(r.Part)) + ")";
    case Reason::NotAMethod:
      return text + " is not a method: reference or precise";
    case Reason::Described:
      break;
  }
  return r.Text;
}

// For the name "--latitude", the part Minutes and the text 4.5 refused as NotWhole, the message
// begins "--latitude minutes: " and goes on with the quoted text and why a fraction is refused.
std::string RefusalMessage(const Refusal& r, std::string_view name, std::size_t quoteLimit) {
  std::string named(name);
  // A coordinate's degrees and minutes are read as numbers of their own.
  const bool number =
      r.Why == Reason::NotANumber || r.Why == Reason::NotWhole || r.Why == Reason::OutsideInt16;
  // Only the three number reasons add the part to the name. MinutesBeyond59, for one, already says
  // "minutes" in its own words.
  if (number && r.Part == SettingPart::Degrees) named += " degrees";
  if (number && r.Part == SettingPart::Minutes) named += " minutes";
  return named + ": " + RefusalProblem(r, quoteLimit);
}

// The entries stand in the order of the enumerators, which count from 0. A new enumerator needs
// its key at the same place, or later settings get a wrong key and the last one reads past the
// table. The views point to string literals, so they outlive the local array.
std::string_view KeyOf(Setting setting) {
  constexpr std::string_view keys[] = {"Latitude", "Longitude", "Zone",  "StartDate",
                                       "EndDate",  "Rule1",     "Rule2", "Method",
                                       "Tz",       "City",      "Other"};
  return keys[static_cast<int>(setting)];
}

std::string_view KeyOf(SettingPart part) {
  constexpr std::string_view keys[] = {"Whole",   "Degrees", "Minutes", "Occurrence",
                                       "Weekday", "Month",   "Hour",    "NewHour"};
  return keys[static_cast<int>(part)];
}

// The 20 keys match Reason one for one, with Described last; a reason inserted in the enum must be
// inserted here at the same position.
std::string_view KeyOf(Reason reason) {
  constexpr std::string_view keys[] = {
      "NotANumber",      "NotWhole",         "OutsideInt16",   "Negative",
      "MinutesBeyond59", "AngleBeyondLimit", "NotAHemisphere", "SignAndLetter",
      "NotAnAngle",      "ZoneOutsideWorld", "NotADate",       "NotACalendarDay",
      "DateOutsideFile", "MoonRangeTooLong", "NotARule",       "WordOutOfPlace",
      "NotAnItem",       "OutsideList",      "NotAMethod",     "Described"};
  return keys[static_cast<int>(reason)];
}

// Part counts only for the two rules: Rule1 with NewHour gives "DstRules[0].NewHour", while Whole
// matches no entry and leaves "DstRules[0]". A coordinate has the same name for its degrees and
// its minutes.
std::string RecordFieldName(Setting setting, SettingPart part) {
  switch (setting) {
    case Setting::Latitude:
      return "Place.Latitude";
    case Setting::Longitude:
      return "Place.Longitude";
    case Setting::Zone:
      return "ZoneHours";
    case Setting::StartDate:
      return "StartDate";
    case Setting::EndDate:
      return "EndDate";
    case Setting::Rule1:
    case Setting::Rule2: {
      std::string name = setting == Setting::Rule1 ? "DstRules[0]" : "DstRules[1]";
      constexpr std::pair<SettingPart, const char*> parts[] = {
          {SettingPart::Occurrence, ".Occurrence"},
          {SettingPart::Weekday, ".Weekday"},
          {SettingPart::Month, ".Month"},
          {SettingPart::Hour, ".Hour"},
          {SettingPart::NewHour, ".NewHour"}};
      for (const auto& [p, field] : parts) {
        if (p == part) name += field;
      }
      return name;
    }
    case Setting::Method:
      return "Method";
    case Setting::Tz:
      return "Tz";
    case Setting::City:
      return "City";
    case Setting::Other:
      break;
  }
  return "Setting";
}

// The base class is initialised before the member, so the message is built while the refusal still
// holds its text; only then is it moved into refusal_.
SettingsError::SettingsError(Refusal refusal, std::string_view name)
    : std::invalid_argument(RefusalMessage(refusal, name)), refusal_(std::move(refusal)) {}

// The name is a temporary string passed as a view; it lives until the constructor delegated to has
// finished, which copies it into the message.
SettingsError::SettingsError(Refusal refusal)
    : SettingsError(refusal, RecordFieldName(refusal.Field, refusal.Part)) {}

// The message is stored twice, as what() and as the refusal's Text, so RefusalProblem on this
// refusal returns the same words.
SettingsError::SettingsError(const std::string& message)
    : std::invalid_argument(message),
      refusal_{Setting::Other, SettingPart::Whole, Reason::Described, message} {}

}  // namespace tavren
