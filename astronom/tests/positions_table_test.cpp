// Every field of the position records at eight moments from about 1912 to
// 2087, against a table computed independently with the same formulas
// (testdata/positions.json). The worked examples sit at day number 0; this
// table is what catches a wrong rate, a wrong perturbation term or a changed
// evaluation order far from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "astronom/bodies.h"
#include "astronom/observer.h"
#include "astronom/sun.h"
#include "astronom/topocentric.h"

namespace tavren {
namespace {

using Fields = std::map<std::string, double>;

// Builds the same dotted names that Flatten makes from a nested object, such as Equatorial.X, so
// that the two maps can be matched by key.
void AddVector(Fields& f, const std::string& name, const RectCoords& v) {
  f[name + ".X"] = v.X;
  f[name + ".Y"] = v.Y;
  f[name + ".Z"] = v.Z;
}

// The names must equal the table's keys letter for letter. A field added to the record is compared
// only once it is listed here as well.
Fields FieldsOf(const BodyPosition& p) {
  const OrbitalElements& el = p.Elements;
  Fields f = {{"BodyIndex", p.BodyIndex},
              {"Elements.N", el.N},
              {"Elements.i", el.i},
              {"Elements.w", el.w},
              {"Elements.a", el.a},
              {"Elements.e", el.e},
              {"Elements.M", el.M},
              {"Elements.L", el.L},
              {"Elements.E", el.E},
              {"Distance", p.Distance},
              {"TrueAnomaly", p.TrueAnomaly},
              {"RightAscension", p.RightAscension},
              {"Declination", p.Declination},
              {"EclipticLongitude", p.EclipticLongitude},
              {"EclipticLatitude", p.EclipticLatitude},
              {"ApparentDiameter", p.ApparentDiameter},
              {"PhaseAngle", p.PhaseAngle},
              {"Elongation", p.Elongation},
              {"Phase", p.Phase},
              {"Magnitude", p.Magnitude}};
  AddVector(f, "Equatorial", p.Equatorial);
  AddVector(f, "Ecliptic", p.Ecliptic);
  return f;
}

Fields FieldsOf(const TopocentricCoords& t) {
  return {{"HourAngle", t.HourAngle},
          {"GeocentricAltitude", t.GeocentricAltitude},
          {"Azimuth", t.Azimuth},
          {"Altitude", t.Altitude},
          {"GeocentricLatitude", t.GeocentricLatitude},
          {"TopocentricRightAscension", t.TopocentricRightAscension},
          {"TopocentricDeclination", t.TopocentricDeclination}};
}

// Intermediate quantities the table carries beside the records' fields.
const std::set<std::string> Intermediates = {"Q", "Q_ecliptic", "B", "ring", "p", "rho", "g"};

// Turns nested objects into one level of dotted names: an object Elements holding N ends up as
// Elements.N. A value that is neither an object nor a number makes get throw, which fails the
// test.
void Flatten(const nlohmann::json& j, const std::string& prefix, Fields& out) {
  for (const auto& [key, value] : j.items()) {
    // Skipped at the top level only, since the records have no such fields and the comparison
    // would report them as lacking. A nested key of the same name is kept.
    if (prefix.empty() && Intermediates.contains(key)) continue;
    const std::string name = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object()) {
      Flatten(value, name, out);
    } else {
      out[name] = value.get<double>();
    }
  }
}

// Recomputes one row with the function it names. The Sun comes first because the other bodies'
// positions take it as input, and body is read only after the SunPosition case has returned, so
// such a row can do without it.
Fields Compute(const nlohmann::json& row) {
  const std::string function = row.at("function");
  const double d = row.at("d");
  const BodyPosition sun = SunPosition(d);
  if (function == "SunPosition") return FieldsOf(sun);
  const Body body = row.at("body").get<Body>();
  if (function == "BodyPositionOf") {
    return FieldsOf(BodyPositionOf(body, d, sun, row.at("geocentric").get<Int16>()));
  }
  if (function == "TopocentricPosition") {
    const auto& place = row.at("place");
    // Degrees and minutes with the sign of the hemisphere on both.
    const auto coordinate = [](int degrees, int minutes) {
      // Works only with the sign on both numbers: -33 and -52 give -1980 - 52 = -2032, while -33
      // and 52 would give -1928, a place more than a degree and a half away.
      return static_cast<Int16>(degrees * ArcMinutesPerDegree + minutes);
    };
    const Observer o =
        MakeObserver(d, {coordinate(place[0], place[1]), coordinate(place[2], place[3])});
    const BodyPosition pos = body == Sun ? sun : BodyPositionOf(body, d, sun, -1);
    return FieldsOf(TopocentricPosition(pos, o));
  }
  // This failure does not stop the test. The empty map returned next makes each expected field of
  // the row count as lacking too.
  ADD_FAILURE() << "unknown function " << function;
  return {};
}

TEST(PositionsTable, EveryFieldAgreesToTheLastBits) {
  std::ifstream in(TAVREN_TEST_DATA "/positions.json");
  // Ends the test at once, as parsing an unreadable stream would only throw a less telling error.
  ASSERT_TRUE(in) << "cannot read positions.json";
  const nlohmann::json table = nlohmann::json::parse(in);
  for (const auto& row : table.at("rows")) {
    std::string what = row.at("function").get<std::string>() + " d " + row.at("d").dump();
    if (row.contains("body")) what += " body " + row.at("body").dump();
    if (row.contains("geocentric")) what += " geocentric " + row.at("geocentric").dump();

    Fields expected;
    Flatten(row.at("result"), "", expected);
    const Fields actual = Compute(row);
    // The names are checked in both directions: here for fields the table lacks, in the next loop
    // for fields the record lacks, so neither side can drop one unnoticed.
    for (const auto& [name, value] : actual) {
      EXPECT_TRUE(expected.contains(name)) << what << ": the table has no " << name;
    }
    for (const auto& [name, want] : expected) {
      const auto found = actual.find(name);
      if (found == actual.end()) {
        ADD_FAILURE() << what << ": the record has no " << name;
        continue;
      }
      const double got = found->second;
      const double scale = std::max(std::fabs(got), std::fabs(want));
      // The difference is taken relative to the larger magnitude, so one bound serves tiny and
      // huge fields alike. Two zeros are set apart because 0 / 0 is NaN and would fail the
      // comparison. A zero against anything else gives 1 and fails, so a field the table has as
      // zero must be exactly zero.
      const double relative = scale == 0 ? 0 : std::fabs(got - want) / scale;
      EXPECT_LE(relative, 1e-12) << what << " " << name << ": " << got << " against " << want;
    }
  }
}

}  // namespace
}  // namespace tavren
