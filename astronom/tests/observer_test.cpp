#include "astronom/observer.h"

#include <gtest/gtest.h>

#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

TEST(MakeObserver, PlaceInDecimalDegrees) {
  const Observer o = MakeObserver(0, 41, 23, 2, 11);
  EXPECT_TRUE(MatchesDigits(o.Latitude, "41.3833333333"));
  EXPECT_TRUE(MatchesDigits(o.Longitude, "2.1833333333"));
  EXPECT_EQ(o.Reserved, 0);

  // South and west come with degrees and minutes both negative.
  const Observer sw = MakeObserver(0, -33, -52, -151, -12);
  EXPECT_TRUE(MatchesDigits(sw.Latitude, "-33.8666666667"));
  EXPECT_TRUE(MatchesDigits(sw.Longitude, "-151.2"));
  EXPECT_EQ(sw.Reserved, 0);
}

TEST(MakeObserver, LocalSiderealTime) {
  struct Case {
    const char* name;
    DayNumber d;
    const char* hours;
  };
  // The worked examples at 41 23 N, 2 11 E.
  const Case cases[] = {
      {"day 0", 0, "6.7447155556"},
      {"half a day turns half a circle", 0.5, "18.7447155556"},
      {"-0.25 truncates to day 0", -0.25, "0.7447155556"},
      {"-1.25 truncates to day -1", -1.25, "0.6790057321"},
  };
  for (const Case& c : cases) {
    const Observer o = MakeObserver(c.d, 41, 23, 2, 11);
    EXPECT_TRUE(MatchesDigits(o.LocalSiderealTime, c.hours)) << c.name;
    EXPECT_EQ(o.Reserved, 0) << c.name;
  }
}

}  // namespace
}  // namespace tavren
