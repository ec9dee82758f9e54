#include "astronom/lunation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astronom/tests/digits.h"
#include "calendar/daynumber.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

TEST(Lunation, DayZeroExample) {
  // The worked example at day number 0, where the Moon stands west of the Sun
  // (waning): the waning half keeps its digits.
  const LunationInfo l = Lunation(0);
  EXPECT_TRUE(MatchesDigits(l.Age, "23.4767115266"));
  EXPECT_TRUE(MatchesDigits(l.NewMoon, "2451520.0232884735"));
  EXPECT_TRUE(MatchesDigits(l.FullMoon, "2451534.7885829"));
  EXPECT_TRUE(MatchesDigits(l.NextNewMoon, "2451549.5538773267"));
}

double UtJulianDay(Int16 day, Int16 month, Int16 year, double hour, double minute) {
  return JulianDay(day, month, year, DecimalHours(hour, minute, 0) / 24, -1);
}

TEST(Lunation, FindsTheAlmanacsNewAndFullMoonsOnBothHalves) {
  // New and full Moons of December 1999 to March 2000 (UT), from the
  // published almanac. The method assumes a uniform month, so it is off by up
  // to about 0.8 days; one day tells a sound age from one a month off.
  const double newMoons[] = {UtJulianDay(7, 12, 1999, 22, 32), UtJulianDay(6, 1, 2000, 18, 14),
                             UtJulianDay(5, 2, 2000, 13, 3), UtJulianDay(6, 3, 2000, 5, 17)};
  const double fullMoons[] = {UtJulianDay(22, 12, 1999, 17, 31), UtJulianDay(21, 1, 2000, 4, 40),
                              UtJulianDay(19, 2, 2000, 16, 27), UtJulianDay(20, 3, 2000, 4, 44)};
  auto nearest = [](const double(&moments)[4], double jd) {
    double best = INFINITY;
    for (double m : moments) best = std::fmin(best, std::fabs(jd - m));
    return best;
  };
  for (double d = 0; d <= 65; d += 0.25) {
    const LunationInfo l = Lunation(d);
    EXPECT_GE(l.Age, 0) << d;
    EXPECT_LT(l.Age, SynodicMonth) << d;
    EXPECT_LT(nearest(newMoons, l.NewMoon), 1) << d;
    EXPECT_LT(nearest(fullMoons, l.FullMoon), 1) << d;
    EXPECT_LT(nearest(newMoons, l.NextNewMoon), 1) << d;
  }
  // 10 January 2000, four days after a new Moon, two weeks before a full one.
  const LunationInfo tenth = Lunation(10);
  EXPECT_NEAR(tenth.Age, 10 - (newMoons[1] - DayNumberEpoch), 0.5);
}

}  // namespace
}  // namespace tavren
