/*
 * Reads the texts of places, zones, dates, clock rules and methods into the settings' numbers, and
 * writes such numbers back as text. A text that cannot be read ends in a SettingsError thrown by
 * Refuse, carrying the reason and the text at fault under the name the caller passed, or the
 * setting's usual one when that is empty. Numbers are read without regard to the locale, and
 * angles end as signed arc-minutes, north and east positive. Nothing is kept between calls.
 */
#include "app/settings_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

namespace tavren {

namespace {

[[noreturn]] void Refuse(const Refusal& refusal, std::string_view name) {
  throw SettingsError(refusal, name.empty() ? SettingNames{}.Of(refusal.Field) : name);
}

// A refusal of a text.
Refusal Of(Setting field, Reason why, std::string_view text,
           SettingPart part = SettingPart::Whole) {
  return {field, part, why, std::string(text)};
}

// The words are views into text, which must outlive them. No word is empty, so callers may take
// front() of one.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t begin = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > begin) words.push_back(text.substr(begin, i - begin));
  }
  return words;
}

bool SameWord(std::string_view a, std::string_view b) {
  // The cast to unsigned char matters: tolower is undefined for most negative values, which the
  // bytes of UTF-8 letters beyond ASCII are where char is signed.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

template <std::size_t N>
std::optional<int> FindItem(const std::array<std::string_view, N>& items, std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (SameWord(items[i], word)) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The whole text as a finite real number the way from_chars reads one ("5.5",
// ".5", "1e3"), whatever the locale. A standard library without from_chars for
// doubles (the page's WebAssembly build) reads it through the classic locale.
std::optional<double> ParseReal(std::string_view text) {
  // Keeps out what a reader below might take but the callers do not want here: a sign, "inf",
  // "nan" and leading blanks.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
    return std::nullopt;
  double value = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
#else
  // The stream may treat other characters in its own way, so only those of a plain decimal number
  // reach it.
  if (!std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' ||
               c == '+' || c == '-';
      }))
    return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  in >> value;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
#endif
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Takes "2", "02" or "02:00" as 2. Minutes other than 00 are refused, as in "02:30", and so is
// "2:", whose part after the colon is empty.
std::optional<int> ParseHour(std::string_view word) {
  std::string_view digits = word;
  if (const auto colon = word.find(':'); colon != std::string_view::npos) {
    if (word.substr(colon + 1) != "00") return std::nullopt;
    digits = word.substr(0, colon);
  }
  // Digits alone: from_chars would take a minus sign.
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int hour = 0;
  for (const char c : digits) hour = hour * 10 + (c - '0');
  if (hour > 23) return std::nullopt;
  return hour;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string HourItem(int hour) { return ClockText(hour, 0); }

std::string ZoneText(Int16 hours) { return (hours > 0 ? "+" : "") + std::to_string(hours); }

std::string ClockText(int hour, int minute) {
  char text[32];
  // One sign stands for the whole time, so 0 hours and -30 minutes give "-00:30"; an hour of 0
  // could not show it.
  const bool negative = hour < 0 || minute < 0;
  std::snprintf(text, sizeof text, "%s%02d:%02d", negative ? "-" : "", std::abs(hour),
                std::abs(minute));
  return text;
}

Int16 ParseWholeNumber(std::string_view text, Setting field, std::string_view name,
                       SettingPart part) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (t.empty() || !std::all_of(t.begin(), t.end(), digit)) {
    // A fraction or an exponent is a number still, but not a whole one.
    const bool real = ParseReal(t).has_value();
    // "5.5" gives NotWhole and "5x" gives NotANumber. The sign is already off t, as ParseReal
    // would not accept it.
    Refuse(Of(field, real ? Reason::NotWhole : Reason::NotANumber, text, part), name);
  }
  long value = 0;
  for (const char c : t) {
    // Once value is over 32768 further digits are dropped, so a text of any length cannot overflow
    // long: "99999999" stops at 99999 and is still out of range. 32768 itself must be held until
    // the sign is applied, for -32768.
    if (value <= -Int16Min) value = value * 10 + (c - '0');  // stops growing past the range
  }
  if (negative) value = -value;
  if (value < Int16Min || value > Int16Max) {
    Refusal r = Of(field, Reason::OutsideInt16, text, part);
    r.Low = Int16Min;
    r.High = Int16Max;
    Refuse(r, name);
  }
  return static_cast<Int16>(value);
}

Int16 ParseZoneHours(std::string_view text, std::string_view name) {
  const Int16 hours = ParseWholeNumber(text, Setting::Zone, name);
  try {
    // The check is not given the caller's name for the setting, so its refusal is thrown again
    // under that name.
    ValidateZone(hours);
  } catch (const SettingsError& e) {
    Refuse(e.Refused(), name);
  }
  return hours;
}

GenerationMethod ParseMethod(std::string_view text, std::string_view name) {
  const std::vector<std::string_view> words = Words(text);
  for (const GenerationMethod m : {GenerationMethod::Reference, GenerationMethod::Precise}) {
    if (words.size() == 1 && SameWord(words[0], MethodName(m))) return m;
  }
  Refuse(Of(Setting::Method, Reason::NotAMethod, text), name);
}

std::string_view MethodName(GenerationMethod method) {
  return method == GenerationMethod::Precise ? "precise" : "reference";
}

namespace {

struct Hemispheres {
  char Positive, Negative;
};
Hemispheres LettersOf(Setting coordinate) {
  return coordinate == Setting::Latitude ? Hemispheres{'N', 'S'} : Hemispheres{'E', 'W'};
}

struct DecimalAngle {
  std::string_view Whole, Fraction;  // the digits before and after the point
  char Sign = 0;                     // '+', '-' or none
  char Letter = 0;                   // the hemisphere letter, or none
};

// "41.3833", "-33.8688", "41.3833 N" or "2.1833W": digits with at most one
// point, a sign or not, then a letter or not. Nothing else is decimal
// degrees; "41 23 N" is degrees and minutes.
std::optional<DecimalAngle> ReadDecimalDegrees(std::string_view text) {
  std::string_view t = Trim(text);
  DecimalAngle d;
  if (!t.empty() && std::isalpha(static_cast<unsigned char>(t.back()))) {
    d.Letter = t.back();
    t = Trim(t.substr(0, t.size() - 1));
  }
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    d.Sign = t.front();
    t.remove_prefix(1);
  }
  const std::size_t point = t.find('.');
  // Without a point, substr's length is npos and the whole text is Whole. In "41 23" the blank is
  // no digit, which leaves the form of three words to ReadPlaceAngle.
  d.Whole = t.substr(0, point);
  d.Fraction = point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (d.Whole.size() + d.Fraction.size() == 0 || !digits(d.Whole) || !digits(d.Fraction))
    return std::nullopt;
  return d;
}

// The decimal degrees' exact value in whole arc-minutes, ties to even, or
// nothing beyond `limit` + 1 degrees (which is quoted as given, since it may
// not fit a number). The fraction is multiplied by 60 digit by digit, so that
// however many digits it has, the minutes and what is left of them are exact.
std::optional<int> ExactArcMinutes(const DecimalAngle& d, int limit) {
  std::string_view whole = d.Whole;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  // Three digits are enough for 181 and keep degrees from overflowing; leading zeros were removed
  // first so that "0041" still passes.
  if (whole.size() > 3) return std::nullopt;
  int degrees = 0;
  for (const char c : whole) degrees = degrees * 10 + (c - '0');
  const std::string_view fraction = d.Fraction;
  const bool anyFraction = fraction.find_first_not_of('0') != std::string_view::npos;
  // This is only a coarse bound: 90.5 with limit 90 gets through as 5430 arc-minutes, and the
  // check in Signed has the last word.
  if (degrees > limit + 1 || (degrees == limit + 1 && anyFraction)) return std::nullopt;
  std::string left(fraction.size(), '0');  // the fraction of a minute, digits after the point
  int carry = 0;                           // [0, 59]: the fraction's whole minutes
  // Goes from the last digit, as in multiplying by hand. For 3833: 3 gives 180, leaving 0 and
  // carry 18; 3 gives 198, leaving 8 and 19; 8 gives 499, leaving 9 and 49; 3 gives 229, leaving 9
  // and 22. So .3833 is 22 minutes and .9980 of one. The largest product is 9 * 60 + 59 = 599,
  // which keeps carry below 60.
  for (std::size_t i = fraction.size(); i-- > 0;) {
    const int product = (fraction[i] - '0') * ArcMinutesPerDegree + carry;
    left[i] = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  int arcMinutes = degrees * ArcMinutesPerDegree + carry;
  // Half a minute is "5" and nothing after it.
  const bool pastFive = !left.empty() && left.find_first_not_of('0', 1) != std::string::npos;
  const bool above = !left.empty() && (left[0] > '5' || (left[0] == '5' && pastFive));
  const bool tie = !left.empty() && left[0] == '5' && !pastFive;
  // 41.3833 has 2482 minutes and .9980, so it becomes 2483, which is 41° 23'. A tie moves only an
  // odd count: 0.025 degrees is 1.5 minutes and gives 2, while 0.075 is 4.5 and gives 4.
  if (above || (tie && arcMinutes % 2 != 0)) ++arcMinutes;
  return arcMinutes;
}

// The coordinate's arc-minutes, checked, signed by its hemisphere.
Int16 Signed(int arcMinutes, bool negative, Setting coordinate) {
  // The check is made on the int, before the cast to Int16 could change a large value.
  ValidateArcMinutes(arcMinutes, coordinate);
  return static_cast<Int16>(negative ? -arcMinutes : arcMinutes);
}

}  // namespace

Int16 PlaceCoordinate(int degrees, int minutes, std::string_view hemisphere, Setting coordinate) {
  // The minutes are checked alone first, or 41 degrees 75 minutes would pass as 42 degrees 15.
  ValidateMinutes(minutes, coordinate);
  const char negative = LettersOf(coordinate).Negative;
  // Whatever is not the negative letter counts as positive, so the caller must have checked the
  // letter, as ReadPlaceAngle does. 41, 23 and "N" give 2483.
  return Signed(degrees * ArcMinutesPerDegree + minutes,
                hemisphere == std::string_view(&negative, 1), coordinate);
}

// Tries decimal degrees first and, when the text has not that shape, exactly three words. The
// result's flag tells which it was: it is true for a decimal form even when nothing had to be
// rounded, as with 41.5.
PlaceAngle ReadPlaceAngle(std::string_view text, Setting coordinate, std::string_view name) {
  const Hemispheres letters = LettersOf(coordinate);
  const char positive = letters.Positive, negative = letters.Negative;
  const auto refuse = [&](Reason why, std::string_view refused, int value = 0) {
    Refusal r = Of(coordinate, why, refused);
    r.Value = value;
    r.High = coordinate == Setting::Latitude ? 90 : 180;
    Refuse(r, name);
  };
  try {
    if (const std::optional<DecimalAngle> d = ReadDecimalDegrees(text)) {
      if (d->Letter != 0 && d->Letter != positive && d->Letter != negative) {
        refuse(Reason::NotAHemisphere, std::string_view(&d->Letter, 1));
      }
      // With both a sign and a letter, as in "-33.8 S", the direction is stated twice, so the text
      // is refused; Value carries the sign found.
      if (d->Sign != 0 && d->Letter != 0)
        refuse(Reason::SignAndLetter, text, d->Sign == '-' ? -1 : 1);
      const std::optional<int> arcMinutes =
          ExactArcMinutes(*d, coordinate == Setting::Latitude ? 90 : 180);
      if (!arcMinutes) refuse(Reason::AngleBeyondLimit, text);
      return {Signed(*arcMinutes, d->Sign == '-' || d->Letter == negative, coordinate), true};
    }
    const std::vector<std::string_view> words = Words(text);
    if (words.size() != 3) refuse(Reason::NotAnAngle, text);
    for (std::size_t i = 0; i < 2; ++i) {
      // The letter alone gives the direction here. "-0" would be read as 0 and its sign vanish
      // unnoticed, so the minus is looked for in the text.
      if (words[i].front() == '-') refuse(Reason::Negative, text);
    }
    const std::string_view named = name.empty() ? SettingNames{}.Of(coordinate) : name;
    const int degrees = ParseWholeNumber(words[0], coordinate, named, SettingPart::Degrees);
    const int minutes = ParseWholeNumber(words[1], coordinate, named, SettingPart::Minutes);
    const std::string_view letter = words.back();
    if (letter != std::string_view(&negative, 1) && letter != std::string_view(&positive, 1)) {
      refuse(Reason::NotAHemisphere, letter);
    }
    return {PlaceCoordinate(degrees, minutes, letter, coordinate), false};
  } catch (const SettingsError& e) {
    // The checks' own refusals, named as the caller names the coordinate.
    if (e.Refused().Why != Reason::MinutesBeyond59 && e.Refused().Why != Reason::AngleBeyondLimit)
      throw;
    // These two reasons can come from checks that know no name; the other refusals already carry
    // it and went on unchanged above.
    Refuse(e.Refused(), name);
  }
}

std::string PlaceText(Int16 arcMinutes, char positive, char negative) {
  const DegreesMinutes p = SplitArcMinutes(arcMinutes);
  // The letter comes from the sign of the whole value, since within a degree of the equator the
  // degrees are 0 and show none: -30 gives "0° 30' S" for a latitude.
  return std::to_string(std::abs(p.Degrees)) + "° " + std::to_string(std::abs(p.Minutes)) + "' " +
         (arcMinutes < 0 ? negative : positive);
}

std::string LatitudeForms() {
  return "degrees, minutes and N or S, as \"41 23 N\", or decimal degrees, \"41.3833\", "
         "\"-33.8688\" or \"33.8688 S\", rounded to the whole minute";
}

std::string LongitudeForms() {
  return "degrees, minutes and E or W, as \"2 11 E\", or decimal degrees, \"2.1833\", "
         "\"-70.65\" or \"70.65 W\"";
}

std::string PlaceAngleNote(std::string_view text, const PlaceAngle& angle, Setting coordinate,
                           std::string_view name) {
  if (!angle.Rounded) return {};
  const Hemispheres letters = LettersOf(coordinate);
  return std::string(name.empty() ? SettingNames{}.Of(coordinate) : name) + " " +
         std::string(Trim(text)) + " is " +
         PlaceText(angle.ArcMinutes, letters.Positive, letters.Negative) +
         ", to the whole minute the file holds";
}

Place ReadPlace(const std::optional<std::string>& latitude,
                const std::optional<std::string>& longitude, Place place,
                std::vector<std::string>& notes, const SettingNames& names) {
  // Each field pointer leads into place, the function's own copy, so a coordinate not given keeps
  // its value and a refusal leaves the caller's place as it was.
  for (const auto& [text, coordinate, field] :
       {std::tuple{&latitude, Setting::Latitude, &place.Latitude},
        std::tuple{&longitude, Setting::Longitude, &place.Longitude}}) {
    if (!*text) continue;
    const PlaceAngle angle = ReadPlaceAngle(**text, coordinate, names.Of(coordinate));
    *field = angle.ArcMinutes;
    if (std::string note = PlaceAngleNote(**text, angle, coordinate, names.Of(coordinate));
        !note.empty())
      notes.push_back(std::move(note));
  }
  return place;
}

std::chrono::year_month_day ParseDate(std::string_view text, Setting field, std::string_view name) {
  using namespace std::chrono;
  const std::string_view t = Trim(text);
  int y = 0, m = 0, d = 0;
  bool parsed = false;
  const auto number = [](std::string_view s, int& out) {
    // At most five digits cannot overflow an int. from_chars would take a minus sign, but the
    // parts lie between dashes and hold none.
    if (s.empty() || s.size() > 5) return false;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc{} && end == s.data() + s.size();
  };
  const std::size_t first = t.find('-');
  const std::size_t second = first == std::string_view::npos ? first : t.find('-', first + 1);
  if (first != std::string_view::npos && second != std::string_view::npos &&
      t.find('-', second + 1) == std::string_view::npos) {
    const std::string_view a = t.substr(0, first);
    const std::string_view b = t.substr(first + 1, second - first - 1);
    const std::string_view c = t.substr(second + 1);
    // The length of the first part tells the forms apart: four digits put the year first, one or
    // two the day, so "1-Dec-2024" is read but "2024-1-5" is not.
    if (a.size() == 4 && number(a, y) && b.size() == 2 && number(b, m) && c.size() == 2 &&
        number(c, d)) {
      parsed = true;  // 2024-12-21
    } else if (number(a, d) && a.size() <= 2 && c.size() == 4 && number(c, y)) {
      for (int i = 0; i < 12; ++i) {
        // b must be the three letters alone, in capitals or not; "December" finds no month and m
        // stays 0.
        if (SameWord(MonthItems[i].substr(0, 3), b)) m = i + 1;
      }
      parsed = m != 0;  // 21-Dec-2024
    }
  }
  if (!parsed) Refuse(Of(field, Reason::NotADate, text), name);
  const year_month_day date{year{y}, month{static_cast<unsigned>(m)},
                            day{static_cast<unsigned>(d)}};
  // "2023-02-29" has the right form but is no day, and gets its own reason.
  if (!date.ok()) Refuse(Of(field, Reason::NotACalendarDay, text), name);
  return date;
}

std::string WindowDate(std::chrono::year_month_day date) {
  char text[24];
  // The date must have a valid month, as month() - 1 indexes MonthItems unchecked. The result,
  // such as "21-Dec-2024", is a form ParseDate reads back.
  std::snprintf(
      text, sizeof text, "%02u-%s-%04d", static_cast<unsigned>(date.day()),
      std::string(MonthItems[static_cast<unsigned>(date.month()) - 1].substr(0, 3)).c_str(),
      static_cast<int>(date.year()));
  return text;
}

ClockRule ParseDstRule(std::string_view text, Setting rule, std::string_view name) {
  const std::vector<std::string_view> words = Words(text);
  // Checking the count first lets the lines below index words[0] to words[7].
  if (words.size() != 8) Refuse(Of(rule, Reason::NotARule, text), name);
  const auto filler = [&](std::size_t i, std::string_view word) {
    if (!SameWord(words[i], word)) {
      Refusal r = Of(rule, Reason::WordOutOfPlace, words[i]);
      r.Value = static_cast<int>(i);
      Refuse(r, name);
    }
  };
  const auto notItem = [&](std::size_t i, SettingPart part) {
    Refuse(Of(rule, Reason::NotAnItem, words[i], part), name);
  };
  const auto occurrence = FindItem(OccurrenceItems, words[0]);
  if (!occurrence) notItem(0, SettingPart::Occurrence);
  auto weekday = FindItem(WeekdayItems, words[1]);
  // Monday is accepted for the first item even when the list spells that item otherwise.
  if (!weekday && SameWord(words[1], "Monday")) weekday = 0;
  if (!weekday) notItem(1, SettingPart::Weekday);
  filler(2, "of");
  const auto month = FindItem(MonthItems, words[3]);
  if (!month) notItem(3, SettingPart::Month);
  filler(4, "at");
  const auto at = ParseHour(words[5]);
  if (!at) notItem(5, SettingPart::Hour);
  filler(6, "is");
  const auto to = ParseHour(words[7]);
  if (!to) notItem(7, SettingPart::NewHour);
  return RuleAtListPositions({static_cast<Int16>(*occurrence), static_cast<Int16>(*weekday),
                              static_cast<Int16>(*month), static_cast<Int16>(*at),
                              static_cast<Int16>(*to)});
}

ClockRule RuleAtListPositions(const RuleListPositions& p) {
  // Positions count from 0 and the rule from 1, while hours are the same in both: position 2 of
  // the month list is month 3.
  return {static_cast<Int16>(p.Occurrence + 1), static_cast<Int16>(p.Weekday + 1),
          static_cast<Int16>(p.Month + 1), p.Hour, p.NewHour};
}

RuleListPositions ListPositionsOf(const ClockRule& rule) {
  return {static_cast<Int16>(rule.Occurrence - 1), static_cast<Int16>(rule.Weekday - 1),
          static_cast<Int16>(rule.Month - 1), rule.Hour, rule.NewHour};
}

std::string FormatDstRule(const ClockRule& rule) {
  // A number outside its list is shown and not used as an index: occurrence 0 is position -1 and
  // comes out as "(position -1)".
  const auto item = [](const auto& items, int position) {
    return position >= 0 && position < static_cast<int>(items.size())
               ? std::string(items[position])
               : "(position " + std::to_string(position) + ")";
  };
  const auto hour = [](int h) {
    return h >= 0 && h <= 23 ? HourItem(h) : "(position " + std::to_string(h) + ")";
  };
  const RuleListPositions p = ListPositionsOf(rule);
  return item(OccurrenceItems, p.Occurrence) + " " + item(WeekdayItems, p.Weekday) + " of " +
         item(MonthItems, p.Month) + " at " + hour(p.Hour) + " is " + hour(p.NewHour);
}

// Counts insertions, deletions, replacements and swaps of neighbours, byte by byte and heeding
// capitals. "ab" to "ba" is one step. A swapped pair is not edited again, so "ca" to "abc" is 3.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table, i - 2 to i, for the swaps: no allocation per row,
  // as a name is compared with every town's.
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> rows(3 * width);
  const auto row = [&](std::size_t i) { return rows.data() + (i % 3) * width; };
  for (std::size_t j = 0; j < width; ++j) row(0)[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t* d = row(i);
    const std::size_t* up = row(i - 1);
    const std::size_t* up2 = row(i - 2);
    d[0] = i;
    for (std::size_t j = 1; j < width; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[j] = std::min({up[j] + 1, d[j - 1] + 1, up[j - 1] + cost});
      // i > 1 guards up2, which stands for no row of the table before the second byte of a.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[j] = std::min(d[j], up2[j - 2] + 1);
      }
    }
  }
  return row(a.size())[b.size()];
}

}  // namespace tavren
