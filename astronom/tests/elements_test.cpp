#include "astronom/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

TEST(ComputeElements, DayZeroReferenceValues) {
  struct Case {
    const char* name;
    Body body;
    double OrbitalElements::*field;
    const char* expected;
  };
  // Reference values; "..." marks digits cut off rather than rounded.
  const Case cases[] = {
      {"Sun w", Sun, &OrbitalElements::w, "282.9404"},
      {"Sun M", Sun, &OrbitalElements::M, "356.047"},
      {"Sun e", Sun, &OrbitalElements::e, "0.016709"},
      {"Sun L", Sun, &OrbitalElements::L, "278.9874"},
      {"Sun E, no iteration", Sun, &OrbitalElements::E, "355.9799015690..."},
      {"Moon N", Moon, &OrbitalElements::N, "125.1228"},
      {"Moon L", Moon, &OrbitalElements::L, "198.5516"},
      {"Moon E", Moon, &OrbitalElements::E, "118.139150808..."},
      {"Mercury E", Mercury, &OrbitalElements::E, "170.583796544..."},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(MatchesDigits(ComputeElements(c.body, 0).*c.field, c.expected)) << c.name;
  }
}

TEST(ComputeElements, NewtonStepsAtDayZero) {
  // Reference values: Mercury and Mars need two steps, the other bodies one,
  // the Sun none.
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
  // Reference values.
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
