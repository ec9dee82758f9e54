/*
 * Lays out the text tables of the almanac commands and turns numbers and library records into text
 * or JSON. A table collects its rows first and is laid out in one go, because its last row can
 * still widen a column. Widths and padding are both counted by DisplayWidth, so they agree for
 * accented text. The JSON of a larger record is built from that of the records inside it.
 */
#include "app/cli/report.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tavren {

TextTable::TextTable(std::vector<Align> columns) : columns_(std::move(columns)) {}

// resize pads a short row and also cuts cells past the last column, so Text can index widths and
// columns_ by a cell's place in any row.
void TextTable::AddRow(std::vector<std::string> cells) {
  cells.resize(columns_.size());
  rows_.push_back(std::move(cells));
}

std::string TextTable::Text(std::string_view indent) const {
  std::vector<std::size_t> widths(columns_.size(), 0);
  for (const auto& row : rows_) {
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  std::string text;
  for (const auto& row : rows_) {
    std::string line(indent);
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      // The width is the maximum over these same cells, so the unsigned subtraction cannot wrap.
      const std::string pad(widths[c] - DisplayWidth(row[c]), ' ');
      line += columns_[c] == Align::Right ? pad + row[c] : row[c] + pad;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A row of empty cells loses even an indent of blanks and becomes a bare line break.
    text += line + "\n";
  }
  return text;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) {
    // A continuation byte has the bits 10xxxxxx. "é" is 0xC3 0xA9: the first byte counts, the
    // second does not, so its width is 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string Fixed(double value, int decimals) {
  // printf may write a NaN with a sign, depending on the platform.
  if (std::isnan(value)) return "nan";
  // The largest double has 309 digits before the point, which with a sign, the point and 10
  // decimals makes 321 characters; snprintf cuts what does not fit.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Shortest(double value) {
  char text[64];
  // to_chars writes no terminating zero, so the text ends at result.ptr; the shortest form of a
  // double takes at most 24 characters.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string IsoDateText(int year, int month, int day) {
  return IsoDate(std::chrono::year{year} / month / day);
}

std::string_view OutcomeName(RiseSetOutcome outcome) {
  switch (outcome) {
    case RiseSetOutcome::Settled:
      return "Settled";
    case RiseSetOutcome::AlwaysAbove:
      return "AlwaysAbove";
    case RiseSetOutcome::AlwaysBelow:
      return "AlwaysBelow";
    case RiseSetOutcome::NotSettled:
      return "NotSettled";
  }
  return "Unknown";
}

Json ToJson(const RectCoords& v) { return {{"X", v.X}, {"Y", v.Y}, {"Z", v.Z}}; }

Json ToJson(const OrbitalElements& e) {
  return {{"N", e.N}, {"i", e.i}, {"w", e.w}, {"a", e.a},
          {"e", e.e}, {"M", e.M}, {"L", e.L}, {"E", e.E}};
}

Json ToJson(const BodyPosition& p) {
  return {{"BodyIndex", p.BodyIndex},
          {"Elements", ToJson(p.Elements)},
          {"Distance", p.Distance},
          {"TrueAnomaly", p.TrueAnomaly},
          {"Equatorial", ToJson(p.Equatorial)},
          {"RightAscension", p.RightAscension},
          {"Declination", p.Declination},
          {"Ecliptic", ToJson(p.Ecliptic)},
          {"EclipticLongitude", p.EclipticLongitude},
          {"EclipticLatitude", p.EclipticLatitude},
          {"ApparentDiameter", p.ApparentDiameter},
          {"PhaseAngle", p.PhaseAngle},
          {"Elongation", p.Elongation},
          {"Phase", p.Phase},
          {"Magnitude", p.Magnitude}};
}

Json ToJson(const Observer& o) {
  return {{"Latitude", o.Latitude},
          {"Longitude", o.Longitude},
          {"LocalSiderealTime", o.LocalSiderealTime}};
}

Json ToJson(const Place& p) {
  // 0° 13' S becomes degrees 0 and minutes -13: the minutes carry the sign when the degrees are
  // zero.
  const DegreesMinutes lat = SplitArcMinutes(p.Latitude), lon = SplitArcMinutes(p.Longitude);
  // As doubles, the form these numbers have always had in the output.
  return {{"LatitudeDegrees", static_cast<double>(lat.Degrees)},
          {"LatitudeMinutes", static_cast<double>(lat.Minutes)},
          {"LongitudeDegrees", static_cast<double>(lon.Degrees)},
          {"LongitudeMinutes", static_cast<double>(lon.Minutes)}};
}

Json ToJson(const TopocentricCoords& t) {
  return {{"HourAngle", t.HourAngle},
          {"GeocentricAltitude", t.GeocentricAltitude},
          {"Azimuth", t.Azimuth},
          {"Altitude", t.Altitude},
          {"GeocentricLatitude", t.GeocentricLatitude},
          {"TopocentricRightAscension", t.TopocentricRightAscension},
          {"TopocentricDeclination", t.TopocentricDeclination}};
}

Json ToJson(const LunationInfo& l) {
  return {{"Age", l.Age},
          {"NewMoon", l.NewMoon},
          {"NextNewMoon", l.NextNewMoon},
          {"FullMoon", l.FullMoon}};
}

Json ToJson(const RiseSetEvent& e) {
  return {{"Time", e.Time},
          {"Hour", e.Hour},
          {"Minute", e.Minute},
          {"Outcome", std::string(OutcomeName(e.Outcome))}};
}

}  // namespace tavren
