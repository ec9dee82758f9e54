// How a Moon line takes its rise and set from the days around its own.
#include "astronom/day_source.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace tavren {
namespace {

// A day that rises at `rise` and sets at `set` zone hours, or has no such
// crossing where the time is negative (then it holds 12 h, as a placeholder).
MoonDay Day(double rise, double set) {
  MoonDay d;
  d.RiseOnDay = rise >= 0;
  d.SetOnDay = set >= 0;
  d.Rise = RiseSetEventAt(d.RiseOnDay ? rise : 12, RiseSetOutcome::Settled);
  d.Set = d.LastSet = RiseSetEventAt(d.SetOnDay ? set : 12, RiseSetOutcome::Settled);
  return d;
}

TEST(MoonLineTimes, TakesTheNearestDaysThatHaveTheCrossingAndNoMore) {
  struct Case {
    const char* name;
    std::map<int, MoonDay> days;  // by days from the line's own
    int reach;
    std::vector<int> asked;  // in order
    double rise, set;        // the line's, zone hours
  };
  const Case cases[] = {
      {"both on the day", {{0, Day(6, 18)}}, 3, {}, 6, 18},
      {"rise two days on",
       {{0, Day(-1, 18)}, {1, Day(-1, 19)}, {2, Day(7.5, 20)}},
       3,
       {1, 2},
       7.5 + 48,
       18},
      {"set the day before", {{0, Day(6, -1)}, {-1, Day(5, 23)}}, 3, {-1}, 6, 23 - 24},
      {"neither within reach: the last day's placeholders",
       {{0, Day(-1, -1)}, {1, Day(-1, -1)}, {2, Day(-1, -1)}, {-1, Day(-1, -1)}, {-2, Day(-1, -1)}},
       2,
       {1, 2, -1, -2},
       12 + 48,
       12 - 48},
  };
  for (const Case& c : cases) {
    MoonLineTimes line(c.days.at(0), {c.reach, false});
    std::vector<int> asked;
    while (const int k = line.NextDay()) {
      ASSERT_LE(asked.size(), 2u * c.reach) << c.name;
      asked.push_back(k);
      line.Take(c.days.at(k));
    }
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_DOUBLE_EQ(line.Line().Rise.Time, c.rise) << c.name;
    EXPECT_DOUBLE_EQ(line.Line().Set.Time, c.set) << c.name;
  }
}

}  // namespace
}  // namespace tavren
