// The settings as text: the items of the window's rule lists, and the parsers
// that turn command-line texts into settings the way the window reads its
// boxes. Every parser throws SettingsError with the refusal as a value, its
// message naming the setting as the caller calls it.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/quote.h"
#include "datafile/settings.h"

namespace tavren {

// What refusals call each setting: the command line's options (the
// defaults), the columns of batch, or the page's fields.
struct SettingNames {
  std::string_view Latitude = "--latitude", Longitude = "--longitude", Zone = "--zone",
                   From = "--from", To = "--to", Dst1 = "--dst1", Dst2 = "--dst2", Tz = "--tz",
                   Method = "--method", Place = "--place";

  // The name of `setting`; empty for Setting::Other.
  constexpr std::string_view Of(Setting setting) const {
    switch (setting) {
      case Setting::Latitude:
        return Latitude;
      case Setting::Longitude:
        return Longitude;
      case Setting::Zone:
        return Zone;
      case Setting::StartDate:
        return From;
      case Setting::EndDate:
        return To;
      case Setting::Rule1:
        return Dst1;
      case Setting::Rule2:
        return Dst2;
      case Setting::Method:
        return Method;
      case Setting::Tz:
        return Tz;
      case Setting::City:
        return Place;
      case Setting::Other:
        break;
    }
    return {};
  }
};

// The text without the blanks (spaces and tabs) around it.
std::string_view Trim(std::string_view text);

// "00:00" to "23:00", the items of the hour lists.
std::string HourItem(int hour);

// A zone as "+1", "0" or "-5".
std::string ZoneText(Int16 hours);

// A clock reading "05:24", "-05:57" or "24:10" from an hour and a minute that
// carry the same sign.
std::string ClockText(int hour, int minute);

// A whole number: blanks around it, one "+" or "-" and decimal digits, within
// 16 bits. A fraction or an exponent ("5.5", "1e3") is refused as not whole
// (Reason::NotWhole). The refusal is of `field`'s `part`, named `name`.
Int16 ParseWholeNumber(std::string_view text, Setting field, std::string_view name,
                       SettingPart part = SettingPart::Whole);

// A zone in whole hours, one of the world's (-12 to +14).
Int16 ParseZoneHours(std::string_view text, std::string_view name = SettingNames{}.Zone);

// "reference" or "precise", in any case, blanks around it allowed.
GenerationMethod ParseMethod(std::string_view text, std::string_view name = SettingNames{}.Method);

// The method's name as ParseMethod reads it.
std::string_view MethodName(GenerationMethod method);

// One coordinate of the place in arc-minutes from whole degrees and minutes,
// neither negative, and the hemisphere's text as the window's box holds it:
// exactly "S" or "W" makes it south or west, any other text north or east.
// Throws SettingsError for minutes of 60 or more and a place beyond 90
// degrees of latitude or 180 of longitude (ValidateMinutes, ValidateArcMinutes).
Int16 PlaceCoordinate(int degrees, int minutes, std::string_view hemisphere, Setting coordinate);

// One coordinate read from the user's text, and what it was read as.
struct PlaceAngle {
  Int16 ArcMinutes = 0;  // north and east positive
  bool Rounded = false;  // decimal degrees, rounded to the whole minute
};

// "41 23 N" or "2 11 E": whole degrees, minutes and the hemisphere letter, of
// Setting::Latitude or Setting::Longitude, the refusals named `name` (the
// command line's option when empty). The letter "S" or "W" makes the place
// south or west; "N" or "E" keeps it; any other letter is refused, and so
// are negative numbers (the letter gives the sign) and what PlaceCoordinate
// refuses. Decimal degrees are taken too, with a sign or a letter but not
// both ("41.3833", "-33.8688", "41.3833 N", "2.1833W"), and rounded from the
// exact value of their digits to the nearest whole minute, ties to even
// ("1.025" is 1° 2', "1.075" 1° 4').
PlaceAngle ReadPlaceAngle(std::string_view text, Setting coordinate, std::string_view name = {});
inline Int16 ParsePlaceAngle(std::string_view text, Setting coordinate,
                             std::string_view name = {}) {
  return ReadPlaceAngle(text, coordinate, name).ArcMinutes;
}

// One coordinate of the place as "41° 23' N" (`positive`) or "41° 23' S".
std::string PlaceText(Int16 arcMinutes, char positive, char negative);

// What decimal degrees were rounded to: "--latitude 41.3833 is 41° 23' N, to
// the whole minute the file holds". Empty for degrees and minutes, which are
// used as given.
std::string PlaceAngleNote(std::string_view text, const PlaceAngle& angle, Setting coordinate,
                           std::string_view name = {});

// The place of the texts given, each read once, over `place`; `notes` gets
// PlaceAngleNote's note for each text of decimal degrees.
Place ReadPlace(const std::optional<std::string>& latitude,
                const std::optional<std::string>& longitude, Place place,
                std::vector<std::string>& notes, const SettingNames& names = {});

// The forms ParsePlaceAngle takes, for the help of every option that takes a
// place: "degrees, minutes and N or S, as \"41 23 N\", or decimal degrees, ...".
std::string LatitudeForms();
std::string LongitudeForms();

// "2024-12-21" or "21-Dec-2024" (English month abbreviations, any case).
// The refusal is of `field`, named `name`.
std::chrono::year_month_day ParseDate(std::string_view text, Setting field, std::string_view name);

// "21-Dec-2024".
std::string WindowDate(std::chrono::year_month_day date);

// The selected positions of a rule row's five lists (0-based, -1 when none is
// selected), and the rule they stand for: each list holds its values in order
// from the first (position 0 is the first occurrence, Monday, January, 00:00).
struct RuleListPositions {
  Int16 Occurrence = 0, Weekday = 0, Month = 0, Hour = 0, NewHour = 0;
};
ClockRule RuleAtListPositions(const RuleListPositions& positions);
RuleListPositions ListPositionsOf(const ClockRule& rule);

// A rule row as it reads: "Last Sunday of March at 02:00 is 03:00", in that
// order with the words "of", "at" and "is" where they stand. Any case and any
// blanks between words; "Monday" beside the list's own "Moonday"; hours as
// "2", "02" or "02:00".
// The refusal is of `rule` (Setting::Rule1 or Rule2), named `name` (the
// command line's option when empty).
ClockRule ParseDstRule(std::string_view text, Setting rule, std::string_view name = {});

// The sentence of a rule, with the lists' own words.
std::string FormatDstRule(const ClockRule& rule);

// Edits that turn a into b: insertions, deletions, substitutions and swaps of
// neighbouring letters, each one edit (the usual slips of typing a name), for
// the nearest right name of a misspelt one.
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace tavren
