// The short theory against a precise ephemeris (ERFA's Earth, planets and
// Moon, precessed to the mean equator and equinox of date, the frame the
// theory's elements are referred to) over the years 1920 to 2080: a wrong
// coefficient or rate that the worked examples at day number 0 cannot see
// moves a body past its tolerance here.
#include "testing/ephemeris.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "astronom/bodies.h"
#include "astronom/sun.h"
#include "calendar/daynumber.h"

namespace tavren {
namespace {

struct Tolerance {
  Body body;
  const char* name;
  double ra, dec;  // arcminutes; right ascension as an arc on the sky
};

// The largest differences measured over this sampling, right ascension /
// declination in arcminutes: Sun 0.50 / 0.19, Moon 6.5 / 4.3, Mercury 1.06 /
// 0.33, Venus 1.67 / 0.80, Mars 3.63 / 0.97, Jupiter 1.96 / 0.77, Saturn 2.90 /
// 1.19, Uranus 1.88 / 0.49, Neptune 1.25 / 0.46. The tolerances leave about
// 15 % of room. The planets' reference is VSOP87, good to an arcsecond here:
// ERFA's shorter planetary theory strays by up to 1.5 arcminutes, as much as
// the tolerances themselves.
constexpr Tolerance Tolerances[] = {
    {Sun, "Sun", 0.6, 0.25},       {Moon, "Moon", 7.5, 5.0},       {Mercury, "Mercury", 1.25, 0.4},
    {Venus, "Venus", 1.95, 0.92},  {Mars, "Mars", 4.2, 1.1},       {Jupiter, "Jupiter", 2.25, 0.9},
    {Saturn, "Saturn", 3.35, 1.4}, {Uranus, "Uranus", 2.15, 0.56}, {Neptune, "Neptune", 1.45, 0.52},
};

TEST(Ephemeris, RightAscensionAndDeclinationFrom1920To2080) {
  // Day numbers -29220 to 29220 are 1920 to 2080; the odd step walks through
  // the phases of every body's periods.
  for (const Tolerance& t : Tolerances) {
    double worstRa = 0, worstDec = 0, worstRaAt = 0, worstDecAt = 0;
    for (int k = 0; k <= 6236; ++k) {
      const double d = -29220 + 9.37 * k;
      const BodyPosition sun = SunPosition(d);
      const BodyPosition p = t.body == Sun ? sun : BodyPositionOf(t.body, d, sun, -1);
      const reference::SkyPlace r = reference::GeometricPlace(t.body, d);
      const double ra = std::fabs(std::remainder(p.RightAscension - r.RightAscension, 360.0)) *
                        std::cos(r.Declination * 0.0174532925199433) * 60;
      const double dec = std::fabs(p.Declination - r.Declination) * 60;
      if (ra > worstRa) worstRa = ra, worstRaAt = d;
      if (dec > worstDec) worstDec = dec, worstDecAt = d;
    }
    EXPECT_LE(worstRa, t.ra) << t.name << " right ascension, day number " << worstRaAt;
    EXPECT_LE(worstDec, t.dec) << t.name << " declination, day number " << worstDecAt;
  }
}

TEST(Ephemeris, TheReferenceGivesPublishedApparentPlaces) {
  // The reference itself, light time, aberration and nutation included,
  // against the published worked examples of an apparent place computed from
  // full theories: the Sun on 1992 October 13.0, the Moon on 1992 April 12.0
  // and Venus on 1992 December 20.0, Terrestrial Time. The reference takes UT;
  // its Delta T is about 59 s then. The Moon's series here is a shorter one,
  // good to some arcseconds.
  struct Case {
    const char* name;
    int body;
    double julianDayTt;
    double ra, dec;     // degrees
    double arcseconds;  // tolerance
  };
  const Case cases[] = {
      {"Sun", 0, 2448908.5, 198.378178, -7.783871, 1},
      {"Moon", 1, 2448724.5, 134.688470, 13.768368, 15},
      {"Venus", 3, 2448976.5, 316.172725, -18.888011, 1},
  };
  for (const Case& c : cases) {
    const double tt = c.julianDayTt - DayNumberEpoch;
    const double ut = tt - reference::DeltaTSeconds(2000 + (tt - 1) / 365.25) / 86400;
    const reference::SkyPlace r = reference::ApparentPlace(c.body, ut);
    const double tolerance = c.arcseconds / 3600;
    EXPECT_NEAR(r.RightAscension, c.ra, tolerance / std::cos(c.dec * 0.0174532925199433)) << c.name;
    EXPECT_NEAR(r.Declination, c.dec, tolerance) << c.name;
  }
}

}  // namespace
}  // namespace tavren
