#include "astronom/lunation.h"

#include <gtest/gtest.h>

#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

TEST(Lunation, ReferenceValues) {
  // Reference values.
  const LunationInfo l = Lunation(0);
  EXPECT_TRUE(MatchesDigits(l.Age, "23.4767115266"));
  EXPECT_TRUE(MatchesDigits(l.NewMoon, "2451520.0232884735"));
  EXPECT_TRUE(MatchesDigits(l.FullMoon, "2451534.7885829"));
  EXPECT_TRUE(MatchesDigits(l.NextNewMoon, "2451549.5538773267"));
  // The elongation is the same on both sides of the Sun, so the age never
  // falls below half a month.
  EXPECT_TRUE(MatchesDigits(Lunation(10).Age, "26.5880246030"));
}

TEST(Lunation, AgeStaysInTheSecondHalfOfTheMonth) {
  for (double d = 0; d < 60; d += 0.5) {
    const LunationInfo l = Lunation(d);
    EXPECT_GE(l.Age, 0.5 * SynodicMonth) << d;
    EXPECT_LT(l.Age, SynodicMonth) << d;
    EXPECT_NE(l.FullMoon, 0) << d;
  }
}

}  // namespace
}  // namespace tavren
