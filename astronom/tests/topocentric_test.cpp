/*
 * Checks the step from geocentric to observer's coordinates, first against worked values for the
 * Moon and the Sun, then for continuity at latitude 0, where the declination formula needs a
 * branch of its own. Both tests build the Sun, then the Moon from it, then an observer for the
 * same day number.
 */
#include "astronom/topocentric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astronom/bodies.h"
#include "astronom/observer.h"
#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

TEST(TopocentricPosition, MoonAndSunAtDayZero) {
  const BodyPosition sun = SunPosition(0);
  const BodyPosition moon = BodyPositionOf(Moon, 0, sun, -1);
  const Observer o = MakeObserver(0, {ArcMinutes(41, 23), ArcMinutes(2, 11)});

  // The worked example at 41 23 N 2 11 E, day number 0.
  const TopocentricCoords m = TopocentricPosition(moon, o);
  // Hour angle plus right ascension gives the local sidereal time, the same for both bodies:
  // 256.0005 + 205.1702 and 181.5362 + 279.6345 both make 461.1707, or 101.1707 degrees after one
  // turn.
  const struct {
    const char* name;
    double actual;
    const char* expected;
  } cases[] = {
      {"Moon GeocentricLatitude", m.GeocentricLatitude, "41.1924645261"},
      {"Moon HourAngle", m.HourAngle, "256.0005369734"},
      {"Moon GeocentricAltitude", m.GeocentricAltitude, "-13.7480436562"},
      {"Moon Azimuth", m.Azimuth, "84.3744393591"},
      {"Moon Altitude", m.Altitude, "-14.6243034448"},
      {"Moon TopocentricRightAscension", m.TopocentricRightAscension, "205.8446433273"},
      {"Moon TopocentricDeclination", m.TopocentricDeclination, "-5.4916889013"},
  };
  for (const auto& c : cases) EXPECT_TRUE(MatchesDigits(c.actual, c.expected)) << c.name;

  const TopocentricCoords s = TopocentricPosition(sun, o);
  EXPECT_TRUE(MatchesDigits(s.HourAngle, "181.5362414624"));
  EXPECT_TRUE(MatchesDigits(s.Azimuth, "4.5065379462"));
  EXPECT_TRUE(MatchesDigits(s.Altitude, "-71.7158185954"));
}

TEST(TopocentricPosition, DeclinationAtTheEquatorIsTheLimitOfItsNeighbours) {
  const BodyPosition sun = SunPosition(100.25);
  const BodyPosition moon = BodyPositionOf(Moon, 100.25, sun, -1);
  for (int lon : {0, 95, -120}) {
    // The cast is needed because braces refuse a narrowing conversion from int; -120 degrees is
    // -7200 arc minutes, well within Int16.
    Observer at = MakeObserver(100.25, {0, static_cast<Int16>(lon * ArcMinutesPerDegree)});
    const TopocentricCoords equator = TopocentricPosition(moon, at);
    // Only the latitude is changed, so all three positions share one sidereal time. A Place counts
    // whole arc minutes, too coarse for this offset of a millionth of one.
    at.Latitude = 1e-6 / 60;
    const TopocentricCoords north = TopocentricPosition(moon, at);
    at.Latitude = -1e-6 / 60;
    const TopocentricCoords south = TopocentricPosition(moon, at);
    // Without the separate branch the equator would give 0 / 0, a NaN.
    ASSERT_TRUE(std::isfinite(equator.TopocentricDeclination)) << lon;
    EXPECT_NEAR(equator.TopocentricDeclination, north.TopocentricDeclination, 1e-6) << lon;
    EXPECT_NEAR(equator.TopocentricDeclination, south.TopocentricDeclination, 1e-6) << lon;
    // The parallax moves the Moon away from the observer's zenith.
    EXPECT_NE(equator.TopocentricDeclination, moon.Declination) << lon;
  }
}

}  // namespace
}  // namespace tavren
