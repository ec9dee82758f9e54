// app/places/: towns of the world by name (this file). It may include what
// app/ holds and the libraries below; never the command line, the window or
// Qt. The front ends call it: the command line and the window through the
// table built into the program (built_in_places.h), the page through the same
// table fetched beside it.
//
// The table is GeoNames' towns of at least 1000 people with their names in
// other languages and the tz zone at each (app/places/data/places.tsv, made by
// tools/places/generate.mjs). It is read where it lies: one line a name,
// sorted by the name's fold, so a lookup is a binary search of the text and
// nothing is parsed beyond its few header lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astronom/place.h"

namespace tavren {

// The credit the table's licence asks for, in every program's about text.
inline constexpr const char* PlacesCredit =
    "Towns: GeoNames (https://www.geonames.org/), CC BY 4.0";

// One town of the table.
struct Town {
  std::string Name;     // as the source spells it, "Sevilla"
  std::string Matched;  // the other language's name that found it ("Seville"), else empty
  std::string Country;  // ISO 3166 code, "ES"
  double Latitude = 0, Longitude = 0;  // decimal degrees, north and east positive
  std::int64_t Population = 0;         // 0 where the source gives none
  std::string Zone;                    // tz zone, "Europe/Madrid"

  // The coordinates rounded to the whole arc-minute, ties to even.
  tavren::Place Where() const;
  friend bool operator==(const Town&, const Town&) = default;
};

// What looking a name up found.
struct PlaceLookup {
  enum class Outcome { Found, UnknownName, UnknownCountry, Empty };
  Outcome Result = Outcome::Empty;
  std::vector<Town>
      Towns;  // Found: every town of the name (in the country given), most populous first
  std::vector<Town> Close;  // UnknownName: up to three close names, closest and most populous first
  std::string Name, Country;  // the two parts of the text: "Valencia" and "ES" or "Spain"
};

class PlaceTable {
 public:
  // `bytes` must outlive the table. Throws std::runtime_error when its header
  // is not the table's.
  explicit PlaceTable(std::string_view bytes);

  // "Valencia", "valencia, es", "Valencia, Spain", "Sao Paulo": a name in any
  // case, with or without its accents, in any of the source's languages, and
  // after a comma the country's code or name.
  PlaceLookup Find(std::string_view text) const;

  // Towns whose name (in any language) starts as `prefix` does, most populous
  // first, each town once, at most `limit`; a country after a comma, once it
  // is whole, keeps only its towns.
  std::vector<Town> Complete(std::string_view prefix, std::size_t limit) const;

  // The text as the table compares names: any case, no accents, the
  // punctuation of names dropped and blanks single.
  std::string Fold(std::string_view text) const;

  // The country code of "ES", "es", "Spain" or "España"; none for another text.
  std::optional<std::string> CountryCode(std::string_view text) const;

  // Every name in the table's order (a town's own and its other
  // languages'), and every zone the towns lie in.
  std::vector<std::string_view> Names() const;
  const std::vector<std::string_view>& Zones() const { return zones_; }
  std::string_view Bytes() const { return bytes_; }

 private:
  std::size_t LowerBound(std::string_view key) const;
  std::size_t LineEnd(std::size_t at) const;
  std::string_view KeyField(std::size_t at) const;
  Town TownAt(std::size_t at) const;
  void AddTownsOf(std::string_view key, const std::optional<std::string>& country,
                  std::vector<Town>& towns) const;

  std::string_view bytes_;
  std::size_t towns_ = 0;  // where the first town's line starts
  std::vector<std::pair<std::string_view, std::string_view>> folds_;  // sorted by the character
  std::string asciiFold_[128];
  // The folds of the two-byte characters (U+0080 to U+07FF) by code point.
  std::vector<std::string> twoByteFold_ = std::vector<std::string>(0x780);
  std::vector<bool> twoByteFolded_ = std::vector<bool>(0x780);
  std::vector<std::string_view> zones_;
  std::string_view countries_;  // the C lines
};

// "Barcelona, ES (41° 23′ N, 2° 10′ E, Europe/Madrid)".
std::string DescribeTown(const Town& town);

// "Valencia, VE" (or "Sevilla, ES" for a town found as "Seville").
std::string TownLabel(const Town& town);

// "1385083 people", or empty for a town whose population the table does not
// know (it keeps 0 for those).
std::string PopulationText(const Town& town);

// For a name of several towns, which one was taken and how to name another:
// "Valencia is 9 towns; took Valencia, VE (1385083 people), the most
// populous; name another with its country, such as "Valencia, ES" (814208)
// or "Valencia, US" (148456)". Empty for a name of one town.
std::string AmbiguityNote(const PlaceLookup& lookup);

// Why the lookup found nothing, with the close names: ""Barclona" is no town
// of at least 1000 people; did you mean Barcelona, ES, ...?".
std::string PlaceRefusal(const PlaceLookup& lookup);

}  // namespace tavren
