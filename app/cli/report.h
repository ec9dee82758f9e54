// Output helpers of the command line's almanac commands: aligned text tables,
// fixed-decimal numbers, and the library records as JSON objects whose keys
// are the records' own field names.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/device_day.h"
#include "app/settings_text.h"
#include "astronom/astronomy.h"
#include "calendar/numbers.h"

namespace tavren {

// Keeps the keys in the order the records declare their fields.
using Json = nlohmann::ordered_json;

// Columns of text separated by two blanks, each as wide as its widest cell
// (counted in UTF-8 characters, so "Miércoles" is nine wide). Cells of a
// right-aligned column end at the same place; trailing blanks are dropped.
class TextTable {
 public:
  enum class Align { Left, Right };

  explicit TextTable(std::vector<Align> columns);

  // A row with fewer cells than columns is padded with empty cells.
  void AddRow(std::vector<std::string> cells);

  // Every row on its own line, each line starting with `indent`.
  std::string Text(std::string_view indent = "") const;

 private:
  std::vector<Align> columns_;
  std::vector<std::vector<std::string>> rows_;
};

// Characters of a UTF-8 text (bytes that do not continue a character).
std::size_t DisplayWidth(std::string_view utf8);

// `value` with `decimals` digits after the point; NaN as "nan".
std::string Fixed(double value, int decimals = 10);

// The shortest text that reads back to `value`: -0.833, -6, 0.
std::string Shortest(double value);

// "2000-06-21".
std::string IsoDateText(int year, int month, int day);

// The outcome's own name: "Settled", "AlwaysAbove", "AlwaysBelow", "NotSettled".
std::string_view OutcomeName(RiseSetOutcome outcome);

Json ToJson(const RectCoords& v);
Json ToJson(const OrbitalElements& e);
Json ToJson(const BodyPosition& p);
Json ToJson(const Observer& o);
// The place as whole degrees and minutes, both with the coordinate's sign.
Json ToJson(const Place& p);
Json ToJson(const TopocentricCoords& t);
Json ToJson(const LunationInfo& l);
Json ToJson(const RiseSetEvent& e);

}  // namespace tavren
