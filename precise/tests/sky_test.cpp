#include "precise/sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "calendar/daynumber.h"
#include "testing/ephemeris.h"

namespace tavren::precise {
namespace {

using namespace std::chrono;

constexpr double Arcsecond = 1.0 / 3600;

// Angle between two directions given as right ascension and declination.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  constexpr double r = 3.14159265358979323846 / 180;
  const double c = std::sin(dec1 * r) * std::sin(dec2 * r) +
                   std::cos(dec1 * r) * std::cos(dec2 * r) * std::cos((ra1 - ra2) * r);
  // Rounding can lift the cosine of two equal directions just above 1, where acos gives NaN. Near
  // 1 a double resolves about 0.003 arcseconds, well below the tolerances used here.
  return std::acos(std::fmin(1.0, c)) / r;
}

// The signed difference within -180..180: 359.9 against 0.1 gives -0.2, not 359.8.
double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

TEST(DeltaT, FollowsThePublishedModelWithoutJumps) {
  struct Case {
    double year, seconds;
  };
  // Values of the model at its own epochs.
  for (const Case c : {Case{1900, -2.79}, {1950, 29.07}, {1975, 45.45}, {2000, 63.86}}) {
    EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, 0.01) << c.year;
  }
  // Where one polynomial hands over to the next the value runs on.
  for (const double year :
       {1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
    EXPECT_NEAR(DeltaTSeconds(year - 1e-9), DeltaTSeconds(year), 1.0) << year;
  }
}

// The model against the Earth's rotation as it was measured, which the
// polynomials were fitted to: within a quarter second up to 2005, and past it,
// where they are a forecast made in 2006, within two and a half seconds.
TEST(DeltaT, StaysWithTheMeasuredValues) {
  struct Case {
    double year, seconds;
  };
  // Measured ΔT at the start of each year, seconds: 1800 and 1850 from
  // Morrison and Stephenson (2004), as the Five Millennium Canon of Solar
  // Eclipses (Espenak and Meeus, 2006) lists them; 1900 to 2020 as the US
  // Naval Observatory and the IERS publish them (historic_deltat.data, deltat.data).
  const Case fitted[] = {
      {1800, 13.7},  {1850, 7.1},   {1900, -2.72}, {1905, 3.86},  {1910, 10.38}, {1915, 17.19},
      {1920, 21.16}, {1925, 23.62}, {1930, 24.02}, {1935, 23.93}, {1940, 24.33}, {1945, 26.77},
      {1950, 29.15}, {1955, 31.07}, {1960, 33.15}, {1965, 35.73}, {1970, 40.18}, {1975, 45.48},
      {1980, 50.54}, {1985, 54.34}, {1990, 56.86}, {1995, 60.78}, {2000, 63.83}, {2005, 64.69},
  };
  for (const Case c : fitted) EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, 0.25) << c.year;
  for (const Case c : {Case{2010, 66.07}, {2015, 67.64}, {2020, 69.36}}) {
    EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, 2.5) << c.year;
  }
  // The day numbers' year: 1 January 2000 0h UT is day 1.
  EXPECT_NEAR(DeltaTSecondsAt(DayNumberOfDate(2000y / January / 1)), 63.83, 0.25);
  EXPECT_NEAR(DeltaTSecondsAt(DayNumberOfDate(1950y / January / 1)), 29.15, 0.25);
}

TEST(ApparentPlaceOf, AgreesWithTheErfaReference) {
  for (const double d : {-18262.5, 0.25, 9131.7, 9600.1, 29220.9}) {
    for (const Body body : {Sun, Moon}) {
      const ApparentPlace p = ApparentPlaceOf(body, d);
      const reference::SkyPlace r = reference::ApparentPlace(body, d);
      EXPECT_LT(Separation(p.RightAscension, p.Declination, r.RightAscension, r.Declination),
                0.2 * Arcsecond)
          << "body " << body << " at " << d;
      // The reference distance is in astronomical units and is turned into kilometres here; the
      // Sun's place is allowed 10 km, the Moon's 1 km.
      EXPECT_NEAR(p.Distance, r.Distance * 149597870.7, body == Sun ? 10 : 1) << d;
    }
    EXPECT_NEAR(AngleDifference(SunApparentLongitude(d), reference::SunApparentLongitude(d)), 0,
                0.2 * Arcsecond)
        << d;
  }
  EXPECT_THROW(ApparentPlaceOf(Mars, 0), std::invalid_argument);
}

TEST(Sky, InterpolatesThePlacesComputedAfresh) {
  const DayNumber from = 9100, to = 9500;
  const Sky sky(from, to, SkyBodies::SunAndMoon);
  // The step is no whole number of days, so the samples fall at varied points between whole days.
  // Starting at from - 1 also requires the cover to reach past the range asked for.
  for (DayNumber d = from - 1; d <= to + 1; d += 3.37) {
    EXPECT_TRUE(sky.Covers(d)) << d;
    for (const Body body : {Sun, Moon}) {
      const auto v = sky.Vector(body, d);
      const ApparentPlace p = ApparentPlaceOf(body, d);
      // Only the vector's direction is compared. atan2 may give a negative right ascension, which
      // Separation accepts because it takes the cosine of the difference.
      const double ra = std::atan2(v[1], v[0]) * 180 / 3.14159265358979323846;
      const double dec = std::atan2(v[2], std::hypot(v[0], v[1])) * 180 / 3.14159265358979323846;
      EXPECT_LT(Separation(ra, dec, p.RightAscension, p.Declination),
                (body == Sun ? 0.25 : 1) * Arcsecond)
          << "body " << body << " at " << d;
    }
    EXPECT_NEAR(AngleDifference(sky.SiderealTime(d), ApparentSiderealTime(d)), 0, 0.1 * Arcsecond)
        << d;
  }
  EXPECT_FALSE(sky.Covers(to + 3));
  EXPECT_THROW(sky.Vector(Moon, to + 3), std::out_of_range);
  // The date is within the range, so the fault must be the body that was left out.
  EXPECT_THROW(Sky(from, to, SkyBodies::Sun).Vector(Moon, from), std::invalid_argument);
}

// A sky computed on many threads holds every place that one thread computes,
// bit for bit: a lane that missed or doubled a place would show.
TEST(Sky, IsTheSameOnAnyNumberOfThreads) {
  const DayNumber from = 9100, to = 11100;  // enough places for several lanes of each body
  const Sky one(from, to, SkyBodies::SunAndMoon, 1);
  for (const unsigned threads : {2u, 3u, 8u}) {
    const Sky many(from, to, SkyBodies::SunAndMoon, threads);
    for (DayNumber d = from - 1; d <= to + 1; d += 0.37) {
      for (const Body body : {Sun, Moon}) {
        EXPECT_EQ(many.Vector(body, d), one.Vector(body, d))
            << "body " << body << " at " << d << " on " << threads << " threads";
      }
      EXPECT_EQ(many.SiderealTime(d), one.SiderealTime(d)) << d << " on " << threads << " threads";
    }
  }
}

// Right up to where a sky stops covering, on either side, its places are
// those computed afresh; past it a body is refused, never read from beyond
// the places the sky holds.
TEST(Sky, CoversAsFarAsItsPlacesReachAndNoFurther) {
  const DayNumber from = 9100, to = 9140;
  for (const SkyBodies bodies : {SkyBodies::Sun, SkyBodies::SunAndMoon}) {
    const Sky sky(from, to, bodies);
    std::vector<Body> held = {Sun};
    if (bodies == SkyBodies::SunAndMoon) held.push_back(Moon);
    for (const DayNumber start : {from - 12, to - 2}) {
      int covered = 0;
      for (DayNumber d = start; d < start + 14; d += 1.0 / 16) {
        const bool covers = sky.Covers(d);
        if (d >= from - 1 && d <= to + 1) {
          EXPECT_TRUE(covers) << d;
        }
        covered += covers;
        bool refused = false;
        for (const Body body : held) {
          std::array<double, 3> v{};
          try {
            v = sky.Vector(body, d);
          } catch (const std::out_of_range&) {
            refused = true;
            continue;
          }
          const ApparentPlace p = ApparentPlaceOf(body, d);
          const double ra = std::atan2(v[1], v[0]) * 180 / 3.14159265358979323846;
          const double dec =
              std::atan2(v[2], std::hypot(v[0], v[1])) * 180 / 3.14159265358979323846;
          EXPECT_LT(Separation(ra, dec, p.RightAscension, p.Declination),
                    (body == Sun ? 0.25 : 1) * Arcsecond)
              << "body " << body << " at " << d;
        }
        EXPECT_NE(covers, refused) << d;
        if (covers) {
          EXPECT_NEAR(AngleDifference(sky.SiderealTime(d), ApparentSiderealTime(d)), 0,
                      0.1 * Arcsecond)
              << d;
        }
      }
      EXPECT_GT(covered, 0) << start;
      EXPECT_LT(covered, 14 * 16) << start << ": no edge in these days";
    }
  }
}

TEST(SunLongitudeMoment, TheSeasonsToTheSecond) {
  // The seasons of 2025 as the almanacs give them, in UT.
  struct Case {
    double longitude;
    year_month_day date;
    int hour, minute;
  };
  const Case cases[] = {
      {0, 2025y / March / 20, 9, 1},
      {90, 2025y / June / 21, 2, 42},
      {180, 2025y / September / 22, 18, 19},
      {270, 2025y / December / 21, 15, 3},
  };
  for (const Case& c : cases) {
    // Starting 20 days early puts the search about 20 degrees before the target, so the first
    // crossing is the one in the table.
    const DayNumber t = SunLongitudeMoment(c.longitude, DayNumberOfDate(c.date) - 20);
    const double published = DayNumberOfDate(c.date) + (c.hour * 60 + c.minute) / 1440.0;
    EXPECT_NEAR(t, published, 1.0 / 1440) << c.longitude;
    // The ERFA reference's longitude at the moment found: within a second's motion.
    EXPECT_NEAR(AngleDifference(reference::SunApparentLongitude(t), c.longitude), 0,
                0.05 * Arcsecond)
        << c.longitude;
  }
  // The first moment from `from` on, across the wrap at 360 degrees.
  for (const double target : {0.0, 15.0, 345.0, 359.99}) {
    const DayNumber from = 9200.3;
    const DayNumber t = SunLongitudeMoment(target, from);
    EXPECT_GE(t, from) << target;
    // A target passed just before `from` comes round again only after nearly a year, hence the
    // wide limit.
    EXPECT_LT(t, from + 366) << target;
    EXPECT_NEAR(AngleDifference(SunApparentLongitude(t), target), 0, 0.05 * Arcsecond) << target;
  }
}

}  // namespace
}  // namespace tavren::precise
