/*
 * Checks how a place in signed arcminutes and a day number become an observer: latitude and
 * longitude in decimal degrees, and local sidereal time in hours. The conversion between
 * arcminutes and degrees is also tested by itself, in both hemispheres.
 */
#include "astronom/observer.h"

#include <gtest/gtest.h>

#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

constexpr Place Barcelona{ArcMinutes(41, 23), ArcMinutes(2, 11)};

TEST(MakeObserver, PlaceInDecimalDegrees) {
  const Observer o = MakeObserver(0, Barcelona);
  EXPECT_TRUE(MatchesDigits(o.Latitude, "41.3833333333"));
  EXPECT_TRUE(MatchesDigits(o.Longitude, "2.1833333333"));

  // South and west: the minutes count with the degrees, away from zero.
  const Observer sw = MakeObserver(0, {-ArcMinutes(33, 52), -ArcMinutes(151, 12)});
  EXPECT_TRUE(MatchesDigits(sw.Latitude, "-33.8666666667"));
  EXPECT_TRUE(MatchesDigits(sw.Longitude, "-151.2"));
  // With zero whole degrees only the minutes can carry the sign.
  EXPECT_TRUE(MatchesDigits(MakeObserver(0, {-30, 0}).Latitude, "-0.5"));
}

TEST(Place, DecimalDegreesAreTheDegreesPlusTheMinutesOverSixty) {
  // The sum in this order is the double every place has always had.
  for (int degrees : {0, 1, 41, 89, 90}) {
    for (int minutes : {0, 1, 23, 59}) {
      // Latitude ends at 90 degrees, so minutes beyond it are left out.
      if (degrees == 90 && minutes) continue;
      const Int16 m = ArcMinutes(degrees, minutes);
      EXPECT_EQ(DecimalDegrees(m), degrees + minutes / 60.0) << degrees << " " << minutes;
      EXPECT_EQ(DecimalDegrees(static_cast<Int16>(-m)), -degrees + -minutes / 60.0)
          << degrees << " " << minutes;
      const DegreesMinutes south = SplitArcMinutes(static_cast<Int16>(-m));
      // Both parts carry the sign: -2483 arcminutes split into -41 and -23.
      EXPECT_EQ(south.Degrees, -degrees);
      EXPECT_EQ(south.Minutes, -minutes);
    }
  }
}

// The whole day is cut toward zero and the signed rest turns the sky: -0.25 is day 0 less six
// hours, 6.7447 - 6 = 0.7447.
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
    EXPECT_TRUE(MatchesDigits(MakeObserver(c.d, Barcelona).LocalSiderealTime, c.hours)) << c.name;
  }
}

}  // namespace
}  // namespace tavren
