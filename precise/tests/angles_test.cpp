#include "precise/internal/angles.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tavren::precise {
namespace {

constexpr double Epoch = 2451543.5;  // Julian Day of day number 0

// The sky's own copies of ERFA's functions give ERFA's bits: at moments over
// the centuries a file reaches, on exact half days, at angles on and about
// the multiples of pi, and at the arguments the sky passes.
TEST(Angles, EqualERFAToTheLastBit) {
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> day(-40000, 70000);
  for (int i = 0; i < 200000; ++i) {
    const double ut = i % 10 == 0 ? std::round(day(random)) / 2 : day(random);
    const double tt = ut + 69.0 / 86400;
    ASSERT_EQ(MeanSiderealTime(Epoch, ut, Epoch, tt), eraGmst00(Epoch, ut, Epoch, tt)) << ut;
    ASSERT_EQ(EarthRotationAngle(Epoch, ut), eraEra00(Epoch, ut)) << ut;
    ASSERT_EQ(EarthRotationAngle(ut, Epoch), eraEra00(ut, Epoch)) << ut;
  }
  std::uniform_real_distribution<double> angle(-30, 30);
  for (int i = 0; i < 200000; ++i) {
    const double a = angle(random);
    ASSERT_EQ(NormalAngle(a), eraAnp(a)) << a;
    ASSERT_EQ(SignedAngle(a), eraAnpm(a)) << a;
  }
  for (int k = -8; k <= 8; ++k) {
    for (double a : {k * ERFA_DPI, std::nextafter(k * ERFA_DPI, 100.0),
                     std::nextafter(k * ERFA_DPI, -100.0), k * ERFA_D2PI + 0.0, -0.0}) {
      EXPECT_EQ(NormalAngle(a), eraAnp(a)) << a;
      EXPECT_EQ(SignedAngle(a), eraAnpm(a)) << a;
      EXPECT_EQ(std::signbit(SignedAngle(a)), std::signbit(eraAnpm(a))) << a;
    }
  }
}

}  // namespace
}  // namespace tavren::precise
