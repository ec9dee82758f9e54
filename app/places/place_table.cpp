#include "app/places/place_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "app/settings_text.h"
#include "calendar/numbers.h"

namespace tavren {

namespace {

// The fields of a town's line, tab-separated.
enum Field { Key, OwnName, Country, Latitude, Longitude, Population, ZoneIndex, FieldCount };

std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0;;) {
    const std::size_t end = line.find(separator, at);
    out.push_back(
        line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return out;
    at = end + 1;
  }
}

// The length of the UTF-8 sequence that starts with `lead`; 1 for a byte
// that starts none, which then stands for itself.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The code point of a two-byte UTF-8 sequence less 0x80, [0, 0x780); the
// table's size for an overlong sequence, which folds as itself.
constexpr std::size_t TwoByteCount = 0x780;
std::size_t TwoByteIndex(std::string_view character) {
  const std::size_t codePoint = (static_cast<unsigned char>(character[0]) & 0x1Fu) << 6 |
                                (static_cast<unsigned char>(character[1]) & 0x3Fu);
  return codePoint < 0x80 ? TwoByteCount : codePoint - 0x80;
}

// A lower bound of the edits between two texts that is quick to count: the
// letters one holds more of than the other (a swap keeps them).
std::size_t LetterCountDistance(std::string_view a, std::string_view b) {
  int counts[256] = {};
  for (const char c : a) ++counts[static_cast<unsigned char>(c)];
  for (const char c : b) --counts[static_cast<unsigned char>(c)];
  std::size_t more = 0, fewer = 0;
  for (const std::string_view text : {a, b}) {
    for (const char c : text) {
      int& n = counts[static_cast<unsigned char>(c)];
      (n > 0 ? more : fewer) += static_cast<std::size_t>(n > 0 ? n : -n);
      n = 0;  // each letter counted once
    }
  }
  return std::max(more, fewer);
}

template <typename Number>
Number NumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    throw std::runtime_error("the places table holds a bad number " + Quoted(text));
  }
  return value;
}

// The population field of the line at `at`, read without splitting the line.
std::int64_t PopulationAt(std::string_view bytes, std::size_t at) {
  for (int i = 0; i < Population; ++i) at = bytes.find('\t', at) + 1;
  return NumberOf<std::int64_t>(bytes.substr(at, bytes.find('\t', at) - at));
}

// A decimal "-5.97317" without the C library's locale or a floating-point
// from_chars: its digits as an integer over a power of ten, which are both
// exact, so the quotient is the double nearest the decimal.
double DecimalOf(std::string_view text) {
  const std::size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  std::size_t decimals = 0;
  if (point != std::string_view::npos) {
    decimals = text.size() - point - 1;
    digits += text.substr(point + 1);
  }
  if (decimals > 9 || digits.empty() || digits == "-") {
    throw std::runtime_error("the places table holds a bad number " + Quoted(text));
  }
  double scale = 1;
  for (std::size_t i = 0; i < decimals; ++i) scale *= 10;
  return static_cast<double>(NumberOf<std::int64_t>(digits)) / scale;
}

bool SameTown(const Town& a, const Town& b) {
  return a.Name == b.Name && a.Country == b.Country && a.Latitude == b.Latitude &&
         a.Longitude == b.Longitude;
}

// Appends the town unless it is there already (under another of its names).
void AddTown(std::vector<Town>& towns, Town town) {
  for (const Town& t : towns) {
    if (SameTown(t, town)) return;
  }
  towns.push_back(std::move(town));
}

// "41° 23′ N".
std::string AngleText(Int16 arcMinutes, char positive, char negative) {
  const int magnitude = std::abs(static_cast<int>(arcMinutes));
  return std::to_string(magnitude / 60) + "° " + std::to_string(magnitude % 60) + "′ " +
         (arcMinutes < 0 ? negative : positive);
}

}  // namespace

tavren::Place Town::Where() const {
  return {RoundToInt16(Latitude * ArcMinutesPerDegree, "latitude"),
          RoundToInt16(Longitude * ArcMinutesPerDegree, "longitude")};
}

PlaceTable::PlaceTable(std::string_view bytes) : bytes_(bytes) {
  for (int c = 0; c < 128; ++c) asciiFold_[c] = std::string(1, static_cast<char>(c));
  std::size_t at = 0;
  std::size_t countriesBegin = std::string_view::npos, countriesEnd = 0;
  while (at < bytes_.size()) {
    const std::size_t end = LineEnd(at);
    const std::string_view line = bytes_.substr(at, end - at);
    const std::size_t next = std::min(end + 1, bytes_.size());
    if (line == "T") {
      towns_ = next;
      break;
    }
    if (line.starts_with("F\t")) {
      for (const std::string_view pair : Split(line.substr(2), '\t')) {
        const std::size_t equals = pair.find('=', 1);
        if (equals == std::string_view::npos) continue;
        std::string_view from = pair.substr(0, equals);
        if (from == "\\t") from = "\t";
        const std::string_view to = pair.substr(equals + 1);
        if (from.size() == 1 && static_cast<unsigned char>(from[0]) < 128) {
          asciiFold_[static_cast<unsigned char>(from[0])] = std::string(to);
        } else {
          folds_.emplace_back(from, to);
        }
      }
      std::sort(folds_.begin(), folds_.end());
      // Latin, Greek and Cyrillic letters, the most of the names, by their
      // code point rather than a search.
      for (const auto& [from, to] : folds_) {
        if (from.size() == 2 && SequenceLength(static_cast<unsigned char>(from[0])) == 2 &&
            TwoByteIndex(from) < TwoByteCount) {
          twoByteFold_[TwoByteIndex(from)] = std::string(to);
          twoByteFolded_[TwoByteIndex(from)] = true;
        }
      }
    } else if (line.starts_with("Z\t")) {
      zones_ = Split(line.substr(2), '\t');
    } else if (line.starts_with("C\t")) {
      if (countriesBegin == std::string_view::npos) countriesBegin = at;
      countriesEnd = next;
    }
    at = next;
  }
  if (towns_ == 0 || zones_.empty() || folds_.empty()) {
    throw std::runtime_error("the places table lacks its header (folds, zones and towns)");
  }
  if (countriesBegin != std::string_view::npos) {
    countries_ = bytes_.substr(countriesBegin, countriesEnd - countriesBegin);
  }
}

std::size_t PlaceTable::LineEnd(std::size_t at) const {
  const std::size_t end = bytes_.find('\n', at);
  return end == std::string_view::npos ? bytes_.size() : end;
}

std::string PlaceTable::Fold(std::string_view text) const {
  // Blanks single, none around: a blank is kept only before something else.
  std::string out;
  out.reserve(text.size());
  const auto append = [&out](std::string_view piece) {
    for (const char c : piece) {
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 128) {
      append(asciiFold_[lead]);
      ++i;
      continue;
    }
    const std::string_view character = text.substr(i, SequenceLength(lead));
    i += character.size();
    if (const std::size_t index = character.size() == 2 ? TwoByteIndex(character) : TwoByteCount;
        index < TwoByteCount) {
      append(twoByteFolded_[index] ? std::string_view(twoByteFold_[index]) : character);
      continue;
    }
    const auto found =
        std::lower_bound(folds_.begin(), folds_.end(), character,
                         [](const auto& entry, std::string_view c) { return entry.first < c; });
    append(found != folds_.end() && found->first == character ? found->second : character);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string_view PlaceTable::KeyField(std::size_t at) const {
  const std::size_t tab = bytes_.find('\t', at);
  return bytes_.substr(at, tab - at);
}

std::size_t PlaceTable::LowerBound(std::string_view key) const {
  // The first line, by its start, whose fold is not below `key`.
  std::size_t low = towns_, high = bytes_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t newline = bytes_.rfind('\n', middle == 0 ? 0 : middle - 1);
    const std::size_t start = std::max(low, newline == std::string_view::npos ? 0 : newline + 1);
    if (Fold(KeyField(start)) < key) {
      low = LineEnd(start) + 1;
    } else {
      high = start;
    }
  }
  return std::min(low, bytes_.size());
}

Town PlaceTable::TownAt(std::size_t at) const {
  const std::vector<std::string_view> f = Split(bytes_.substr(at, LineEnd(at) - at), '\t');
  if (f.size() != FieldCount) throw std::runtime_error("the places table has a bad line");
  const auto zone = NumberOf<std::size_t>(f[ZoneIndex]);
  if (zone >= zones_.size()) throw std::runtime_error("the places table names no such zone");
  Town town;
  town.Name = std::string(f[OwnName].empty() ? f[Key] : f[OwnName]);
  if (!f[OwnName].empty()) town.Matched = std::string(f[Key]);
  town.Country = std::string(f[Country]);
  town.Latitude = DecimalOf(f[Latitude]);
  town.Longitude = DecimalOf(f[Longitude]);
  town.Population = NumberOf<std::int64_t>(f[Population]);
  town.Zone = std::string(zones_[zone]);
  return town;
}

std::vector<std::string_view> PlaceTable::Names() const {
  std::vector<std::string_view> names;
  for (std::size_t at = towns_; at < bytes_.size(); at = LineEnd(at) + 1) {
    names.push_back(KeyField(at));
  }
  return names;
}

std::optional<std::string> PlaceTable::CountryCode(std::string_view text) const {
  const std::string wanted = Fold(text);
  if (wanted.empty()) return std::nullopt;
  for (const std::string_view line : Split(countries_, '\n')) {
    if (line.size() < 4) continue;
    const std::vector<std::string_view> f = Split(line.substr(2), '\t');
    const std::string code(f[0]);
    if (Fold(code) == wanted) return code;
    for (std::size_t i = 1; i < f.size(); ++i) {
      if (f[i] == wanted) return code;
    }
  }
  return std::nullopt;
}

void PlaceTable::AddTownsOf(std::string_view key, const std::optional<std::string>& country,
                            std::vector<Town>& towns) const {
  for (std::size_t at = LowerBound(key); at < bytes_.size() && Fold(KeyField(at)) == key;
       at = LineEnd(at) + 1) {
    Town town = TownAt(at);
    if (!country || town.Country == *country) AddTown(towns, std::move(town));
  }
  // Each name's lines come most populous first; several names may fold alike.
  std::stable_sort(towns.begin(), towns.end(),
                   [](const Town& a, const Town& b) { return a.Population > b.Population; });
}

PlaceLookup PlaceTable::Find(std::string_view text) const {
  PlaceLookup lookup;
  std::string_view name = Trim(text), country;
  // A few names hold a comma themselves ("Las Vegas, Santa Barbara").
  AddTownsOf(Fold(name), std::nullopt, lookup.Towns);
  if (const std::size_t comma = name.rfind(',');
      lookup.Towns.empty() && comma != std::string_view::npos) {
    country = Trim(name.substr(comma + 1));
    name = Trim(name.substr(0, comma));
  }
  lookup.Name = std::string(name);
  lookup.Country = std::string(country);
  if (!lookup.Towns.empty()) {
    lookup.Result = PlaceLookup::Outcome::Found;
    return lookup;
  }
  const std::string key = Fold(name);
  if (key.empty()) return lookup;
  std::optional<std::string> code;
  if (!country.empty()) {
    code = CountryCode(country);
    if (!code) {
      lookup.Result = PlaceLookup::Outcome::UnknownCountry;
      return lookup;
    }
  }
  AddTownsOf(key, code, lookup.Towns);
  if (!lookup.Towns.empty()) {
    lookup.Result = PlaceLookup::Outcome::Found;
    return lookup;
  }
  lookup.Result = PlaceLookup::Outcome::UnknownName;
  // A typo or two in a short name, a few more in a long one: the closest
  // names, the most populous town of each first.
  const std::size_t limit = std::min<std::size_t>(3, 1 + key.size() / 5);
  std::vector<std::tuple<std::size_t, std::int64_t, std::size_t>> scored;
  for (std::size_t at = towns_; at < bytes_.size(); at = LineEnd(at) + 1) {
    const std::string_view field = KeyField(at);
    // Folding only drops letters and a letter takes at most four bytes, so a
    // name too short or far too long is passed over unfolded.
    if (field.size() + limit < key.size() || field.size() > 4 * (key.size() + limit)) continue;
    const std::string folded = Fold(field);
    if (folded.size() + limit < key.size() || folded.size() > key.size() + limit) continue;
    if (LetterCountDistance(key, folded) > limit) continue;
    const std::size_t distance = EditDistance(key, folded);
    if (distance > limit) continue;
    scored.emplace_back(distance, -PopulationAt(bytes_, at), at);
  }
  std::sort(scored.begin(), scored.end());
  for (const auto& [distance, population, at] : scored) {
    Town town = TownAt(at);
    if (code && town.Country != *code) continue;
    if (std::none_of(lookup.Close.begin(), lookup.Close.end(),
                     [&](const Town& t) { return TownLabel(t) == TownLabel(town); })) {
      lookup.Close.push_back(std::move(town));
    }
    if (lookup.Close.size() == 3) break;
  }
  return lookup;
}

std::vector<Town> PlaceTable::Complete(std::string_view prefix, std::size_t limit) const {
  std::string_view name = Trim(prefix), country;
  if (const std::size_t comma = name.rfind(','); comma != std::string_view::npos) {
    country = Trim(name.substr(comma + 1));
    name = Trim(name.substr(0, comma));
  }
  const std::string key = Fold(name);
  std::vector<Town> towns;
  if (key.empty() || limit == 0) return towns;
  const std::optional<std::string> code = country.empty() ? std::nullopt : CountryCode(country);
  // The most populous `limit` towns of the names that start so; a name's
  // lines come most populous first, so a line below the last kept is skipped
  // before it is read.
  std::vector<std::pair<std::int64_t, std::size_t>> best;  // population, line
  for (std::size_t at = LowerBound(key); at < bytes_.size(); at = LineEnd(at) + 1) {
    const std::string_view field = KeyField(at);
    if (!Fold(field).starts_with(key)) break;
    best.emplace_back(PopulationAt(bytes_, at), at);
  }
  std::stable_sort(best.begin(), best.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [population, at] : best) {
    Town town = TownAt(at);
    if (code && town.Country != *code) continue;
    AddTown(towns, std::move(town));
    if (towns.size() == limit) break;
  }
  return towns;
}

std::string TownLabel(const Town& town) { return town.Name + ", " + town.Country; }

std::string PopulationText(const Town& town) {
  return town.Population > 0 ? std::to_string(town.Population) + " people" : std::string();
}

std::string DescribeTown(const Town& town) {
  const tavren::Place where = town.Where();
  return TownLabel(town) + " (" + AngleText(where.Latitude, 'N', 'S') + ", " +
         AngleText(where.Longitude, 'E', 'W') + ", " + town.Zone + ")";
}

std::string AmbiguityNote(const PlaceLookup& lookup) {
  if (lookup.Towns.size() < 2) return {};
  const Town& taken = lookup.Towns.front();
  const std::string people = PopulationText(taken);
  std::string note = Quoted(lookup.Name) + " names " + std::to_string(lookup.Towns.size()) +
                     " towns; took " + TownLabel(taken) +
                     (people.empty() ? "" : " (" + people + ")") + ", the most populous";
  // Another town of the same country needs more than its country: its
  // coordinates, which --latitude and --longitude give.
  std::vector<const Town*> others;
  for (std::size_t i = 1; i < lookup.Towns.size() && others.size() < 2; ++i) {
    if (lookup.Towns[i].Country == taken.Country) continue;
    if (std::any_of(others.begin(), others.end(),
                    [&](const Town* t) { return t->Country == lookup.Towns[i].Country; })) {
      continue;
    }
    others.push_back(&lookup.Towns[i]);
  }
  if (others.empty()) {
    // The others are of the same country: a name and a country cannot tell
    // them apart, their coordinates can.
    const Town& next = lookup.Towns[1];
    const tavren::Place where = next.Where();
    return note + "; for another, such as " + TownLabel(next) + " (" +
           AngleText(where.Latitude, 'N', 'S') + ", " + AngleText(where.Longitude, 'E', 'W') +
           "), give its latitude and longitude";
  }
  note += "; name another with its country, such as ";
  for (std::size_t i = 0; i < others.size(); ++i) {
    note += (i == 0 ? "" : " or ") + Quoted(lookup.Name + ", " + others[i]->Country) +
            (others[i]->Population > 0 ? " (" + std::to_string(others[i]->Population) + ")" : "");
  }
  return note;
}

std::string PlaceRefusal(const PlaceLookup& lookup) {
  switch (lookup.Result) {
    case PlaceLookup::Outcome::Found:
      return {};
    case PlaceLookup::Outcome::Empty:
      return "the place's name is empty";
    case PlaceLookup::Outcome::UnknownCountry:
      return Quoted(lookup.Country) +
             " is no country's code or name (countries are named like ES or Spain)";
    case PlaceLookup::Outcome::UnknownName:
      break;
  }
  std::string text = Quoted(lookup.Name) + " is no town of at least 1000 people" +
                     (lookup.Country.empty() ? "" : " in " + lookup.Country);
  if (lookup.Close.empty()) return text + " (no close name)";
  text += "; did you mean ";
  for (std::size_t i = 0; i < lookup.Close.size(); ++i) {
    text += (i == 0                         ? ""
             : i + 1 == lookup.Close.size() ? " or "
                                            : ", ") +
            TownLabel(lookup.Close[i]);
  }
  return text + "?";
}

}  // namespace tavren
