#include "astronom/math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

TEST(Reductions, FloorMakesNegativeAnglesPositiveAndNothingReducesTwice) {
  struct Case {
    const char* name;
    double x, expected;
  };
  // The worked examples, exact by hand from x - 360 floor(x / 360); the last
  // is 360 because the sum rounds and nothing reduces it again.
  const Case degrees[] = {
      {"-30", -30, 330},
      {"720", 720, 0},
      {"359.5", 359.5, 359.5},
      {"-1e-14 rounds up to a full turn", -1e-14, 360},
  };
  for (const Case& c : degrees) EXPECT_EQ(NormalizeDegrees(c.x), c.expected) << c.name;

  // Computed independently in the test: the reductions use the short 2 pi.
  EXPECT_TRUE(MatchesDigits(NormalizeRadians(7), "0.71681469282042"));
  EXPECT_TRUE(MatchesDigits(NormalizeRadians(-1), "5.28318530717958"));
  EXPECT_EQ(NormalizeRadians(TwoPi), 0);
}

// The pair from one call must keep every bit of the two separate calls, which
// the tests call through pointers so that the compiler cannot pair them too.
TEST(SineAndCosine, OneCallGivesTheBitsOfTwo) {
  double (*volatile sinDeg)(double) = SinDeg;
  double (*volatile cosDeg)(double) = CosDeg;
  const auto same = [&](double x) {
    double sine = 0, cosine = 0;
    SinCosDeg(x, sine, cosine);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(sine), std::bit_cast<std::uint64_t>(sinDeg(x))) << x;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(cosine), std::bit_cast<std::uint64_t>(cosDeg(x))) << x;
  };
  // The Moon's arguments reach some thousands of degrees; their reduction is
  // where a different path would show.
  for (double x = -40000; x <= 40000; x += 0.3779) same(x);
  for (const double x : {0.0, -0.0, 90.0, 180.0, 270.0, 360.0, 1e-300, 1e22, -1e22}) same(x);
}

TEST(ArcTangents, HalfTurnIsAddedExactlyWhenXIsNegative) {
  struct Case {
    const char* name;
    double y, x;
    const char* degrees;
  };
  // The worked examples, exact by hand for the four quadrants: the result
  // lies in (-90, 270), not in [0, 360).
  const Case cases[] = {
      {"second quadrant", 1, -1, "135"},
      {"third quadrant", -1, -1, "225"},
      {"fourth quadrant stays negative", -1, 1, "-45"},
      {"first quadrant", 1, 1, "45"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(MatchesDigits(ArcTan2Deg(c.y, c.x), c.degrees)) << c.name;
    EXPECT_NEAR(ArcTan2(c.y, c.x) * 180 / 3.141592653589793, std::stod(c.degrees), 1e-9) << c.name;
  }
  // The system's pi, not the library's, makes the half turn.
  EXPECT_EQ(ArcTan2(1, -1), std::atan(-1.0) + 3.14159265358979);
  EXPECT_NE(ArcTan2(1, -1), std::atan2(1.0, -1.0));
}

TEST(ArcTangents, XOfZeroGivesTheQuarterTurnOfY) {
  struct Case {
    const char* name;
    double y, x, degrees, radians;
  };
  const Case cases[] = {
      {"y above", 2, 0, 90, HalfPi},    {"y above, x negative zero", 2, -0.0, 90, HalfPi},
      {"y below", -3, 0, -90, -HalfPi}, {"y below, x negative zero", -3, -0.0, -90, -HalfPi},
      {"origin", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArcTan2Deg(c.y, c.x), c.degrees) << c.name;
    EXPECT_EQ(ArcTan2(c.y, c.x), c.radians) << c.name;
  }
}

TEST(InverseSineAndCosine, LimitsGiveTheExactArcs) {
  EXPECT_EQ(ArcSin(1), HalfPi);
  EXPECT_EQ(ArcSin(-1), -HalfPi);
  EXPECT_EQ(ArcCos(1), 0);
  EXPECT_EQ(ArcCos(-1), Pi);
  EXPECT_EQ(ArcSinDeg(1), 90);
  EXPECT_EQ(ArcSinDeg(-1), -90);
  EXPECT_EQ(ArcCosDeg(1), 0);
  EXPECT_EQ(ArcCosDeg(-1), 180);
  EXPECT_TRUE(std::isnan(ArcSin(1.5)));
  EXPECT_TRUE(std::isnan(ArcCosDeg(-1.0000001)));
  // Just inside the limits the formula takes over and joins on smoothly.
  EXPECT_NEAR(ArcCosDeg(std::nextafter(1.0, 0.0)), 0, 1e-6);
  EXPECT_NEAR(ArcCosDeg(std::nextafter(-1.0, 0.0)), 180, 1e-6);
  // Computed independently in the test.
  EXPECT_TRUE(MatchesDigits(ArcSinDeg(0.5), "30.000000000"));
  EXPECT_TRUE(MatchesDigits(ArcCosDeg(0.5), "60.000000000"));
}

TEST(LogarithmAndCubeRoot, OrdinaryValuesAndLimits) {
  // Computed independently in the test.
  EXPECT_TRUE(MatchesDigits(Log10(1000), "3.000000000000"));
  EXPECT_TRUE(MatchesDigits(CubeRoot(27), "3.000000000000"));
  EXPECT_TRUE(MatchesDigits(CubeRoot(-8), "-2.000000000000"));
  EXPECT_EQ(CubeRoot(0), 0);
  EXPECT_EQ(Log10(0), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(Log10(-1)));
}

TEST(Vectors, RectToSphericalInDegrees) {
  const SphericalCoords s = RectToSpherical({1, -1, 0}, 0);
  EXPECT_TRUE(MatchesDigits(s.Distance, "1.414213562373"));  // sqrt 2
  EXPECT_EQ(s.Latitude, 0);
  EXPECT_TRUE(MatchesDigits(s.Longitude, "-45.000000000"));
  EXPECT_EQ(s.InRadians, 0);

  const SphericalCoords pole = RectToSpherical({0, 0, -2}, -1);
  EXPECT_EQ(pole.Distance, 2);
  EXPECT_EQ(pole.Latitude, -HalfPi);
  EXPECT_EQ(pole.Longitude, 0);
  EXPECT_EQ(pole.InRadians, -1);
}

TEST(Vectors, SphericalRoundTripsInBothUnits) {
  const RectCoords vectors[] = {{1, 2, 3}, {-4, 0.5, -1}, {0.3, -0.7, 0.2}, {-2, -2, 5}};
  for (Int16 inRadians : {Int16(0), Int16(-1)}) {
    for (const RectCoords& v : vectors) {
      const RectCoords back = SphericalToRect(RectToSpherical(v, inRadians));
      EXPECT_NEAR(back.X, v.X, 1e-12) << "inRadians " << inRadians;
      EXPECT_NEAR(back.Y, v.Y, 1e-12) << "inRadians " << inRadians;
      EXPECT_NEAR(back.Z, v.Z, 1e-12) << "inRadians " << inRadians;
    }
  }
}

TEST(Vectors, LatitudeNinetyDegreesLeavesTinyXAndY) {
  // 90 * RadiansPerDegree lies just above pi/2, so its cosine is about -3.8e-16.
  const RectCoords v = SphericalToRect({1, 90, 45, 0});
  EXPECT_NE(v.X, 0);
  EXPECT_NE(v.Y, 0);
  EXPECT_LT(std::fabs(v.X), 1e-15);
  EXPECT_LT(std::fabs(v.Y), 1e-15);
  EXPECT_EQ(v.Z, 1);
}

TEST(Vectors, RotationsTurnCounterclockwiseAndOtherAxesGiveZero) {
  const double quarter = RadiansPerDegree * 90;
  const RectCoords y = RotateAboutAxis({0, 1, 0}, quarter, 1);  // Y turns to Z
  EXPECT_EQ(y.X, 0);
  EXPECT_NEAR(y.Y, 0, 1e-15);
  EXPECT_NEAR(y.Z, 1, 1e-15);
  const RectCoords x = RotateAboutAxis({1, 0, 0}, quarter, 2);  // X turns to Z
  EXPECT_NEAR(x.X, 0, 1e-15);
  EXPECT_EQ(x.Y, 0);
  EXPECT_NEAR(x.Z, 1, 1e-15);
  for (Int16 axis : {Int16(0), Int16(3), Int16(-1), Int16(7)}) {
    const RectCoords r = RotateAboutAxis({1, 2, 3}, 0.4, axis);
    EXPECT_EQ(r.X, 0) << "axis " << axis;
    EXPECT_EQ(r.Y, 0) << "axis " << axis;
    EXPECT_EQ(r.Z, 0) << "axis " << axis;
  }
}

TEST(Obliquity, ReferenceValues) {
  EXPECT_TRUE(MatchesDigits(Obliquity(0), "23.4393"));
  EXPECT_TRUE(MatchesDigits(Obliquity(36525), "23.4262861425"));
}

}  // namespace
}  // namespace tavren
