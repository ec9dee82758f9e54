#include "astronom/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

TEST(ComputeElements, KeplerSolutionAtDayZero) {
  // The worked example at day number 0; "..." marks digits cut off rather
  // than rounded. The Sun keeps the first approximation, the Moon settles
  // after one Newton step, Mercury after two.
  struct Case {
    const char* name;
    Body body;
    const char* expected;
  };
  const Case cases[] = {
      {"Sun, no iteration", Sun, "355.9799015690..."},
      {"Moon", Moon, "118.139150808..."},
      {"Mercury", Mercury, "170.583796544..."},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(MatchesDigits(ComputeElements(c.body, 0).E, c.expected)) << c.name;
  }
}

TEST(ComputeElements, MeanLongitudesFollowThePublishedMeanElements) {
  // Mean longitudes at J2000.0 (day number 1.5) and their motion in degrees a
  // Julian century, taken from outside the code: the Sun's and the Moon's
  // standard expressions on the mean equinox of date, and the planets'
  // published approximate elements for 1800 to 2050 on the J2000 ecliptic,
  // moved to the equinox of date by the general precession, 1.3969713 degrees
  // a century. Jupiter's and Saturn's published values fold in part of their
  // mutual perturbation, which the elements here leave to the perturbation
  // terms, hence the wider tolerances. A rate off by 0.001 degrees a day is 18
  // degrees off by 2050.
  struct Case {
    const char* name;
    Body body;
    double atJ2000, perCentury;
    bool onJ2000Ecliptic;
    double tolerance;  // degrees
  };
  const Case cases[] = {
      {"Sun", Sun, 280.46646, 36000.76983, false, 0.01},
      {"Moon", Moon, 218.3164477, 481267.88123421, false, 0.01},
      {"Mercury", Mercury, 252.25032350, 149472.67411175, true, 0.01},
      {"Venus", Venus, 181.97909950, 58517.81538729, true, 0.01},
      {"Mars", Mars, -4.55343205, 19140.30268499, true, 0.01},
      {"Jupiter", Jupiter, 34.39644051, 3034.74612775, true, 0.3},
      {"Saturn", Saturn, 49.95424423, 1222.49362201, true, 0.5},
      {"Uranus", Uranus, 313.23810451, 428.48202785, true, 0.1},
      {"Neptune", Neptune, -55.12002969, 218.45945325, true, 0.01},
  };
  for (const Case& c : cases) {
    for (double centuries : {-0.8, 0.0, 0.5}) {
      const double expected =
          c.atJ2000 + c.perCentury * centuries + (c.onJ2000Ecliptic ? 1.3969713 * centuries : 0);
      const double L = ComputeElements(c.body, 1.5 + 36525 * centuries).L;
      EXPECT_NEAR(std::remainder(L - expected, 360.0), 0, c.tolerance)
          << c.name << ", " << centuries << " centuries from J2000";
    }
  }
}

TEST(ComputeElements, NewtonStepsAtDayZero) {
  // The worked example at day number 0: Mercury and Mars need two steps, the
  // other bodies one, the Sun none.
  const int expected[] = {0, 1, 2, 1, 2, 1, 1, 1, 1};
  for (Body body = Sun; body <= Neptune; ++body) {
    int steps = -1;
    const OrbitalElements el = ComputeElements(body, 0, steps);
    EXPECT_EQ(steps, expected[body]) << "body " << body;
    // The count does not change the result.
    const OrbitalElements plain = ComputeElements(body, 0);
    EXPECT_EQ(el.E, plain.E) << "body " << body;
  }
}

TEST(ComputeElements, ReductionsUseFloorAndLeaveTheNodeAlone) {
  // The worked examples at d = -1 and d = 4000.
  EXPECT_TRUE(MatchesDigits(ComputeElements(Sun, -1).M, "355.0613997415"));
  const OrbitalElements moon = ComputeElements(Moon, 4000);
  EXPECT_TRUE(MatchesDigits(moon.N, "-86.6924332"));
  EXPECT_GE(moon.w, 0);
  EXPECT_LT(moon.w, 360);
  EXPECT_GE(moon.L, 0);
  EXPECT_LT(moon.L, 360);
}

TEST(ComputeElements, BodyOutsideTheTableGivesTheZeroRecord) {
  for (Body body : {Body(-1), Body(9), Body(300)}) {
    const OrbitalElements el = ComputeElements(body, 1234.5);
    for (double v : {el.N, el.i, el.w, el.a, el.e, el.M, el.L, el.E}) {
      EXPECT_EQ(v, 0) << "body " << body;
    }
  }
}

TEST(ComputeElements, UnsettledKeplerEquationIsAnErrorNotAHang) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(ComputeElements(Moon, nan), std::domain_error);
  EXPECT_THROW(ComputeElements(Mars, std::numeric_limits<double>::infinity()), std::domain_error);
  EXPECT_NO_THROW(ComputeElements(Sun, nan));  // the Sun makes no Newton step
}

TEST(MeanAnomaly, IsTheElementsMeanAnomalyToTheBit) {
  for (Body body = Sun; body <= Neptune; ++body) {
    for (double d : {-40000.25, -1.0, 0.0, 173.5, 9122.0, 36525.75}) {
      EXPECT_EQ(MeanAnomaly(body, d), ComputeElements(body, d).M) << "body " << body << " d " << d;
    }
  }
}

}  // namespace
}  // namespace tavren
