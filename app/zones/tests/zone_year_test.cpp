#include <gtest/gtest.h>

#include <vector>

#include "app/zones/tz_rules.h"

namespace tavren {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A clock that moves at the given UT instants, each to its new offset.
struct Step {
  sys_seconds At;
  seconds Offset;
};
OffsetAt Clock(seconds first, std::vector<Step> steps) {
  return [first, steps](sys_seconds t) {
    seconds offset = first;
    for (const Step& s : steps) {
      if (t >= s.At) offset = s.Offset;
    }
    return offset;
  };
}

sys_seconds Ut(year_month_day date, seconds timeOfDay) { return sys_days{date} + timeOfDay; }

// The browser's clock is read at chosen moments only: each change must still
// be found to the second, on its local date and wall times, and only in the
// years asked for.
TEST(OffsetChanges, FindsEachChangeToTheSecondOnItsLocalDate) {
  // New York's 2024 changes: 07:00 and 06:00 UT.
  const OffsetAt newYork =
      Clock(-5h, {{Ut(2024y / March / 10, 7h), -4h}, {Ut(2024y / November / 3, 6h), -5h}});
  const std::vector<OffsetChange> found = OffsetChanges(newYork, 2024, 2024);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Change, (ClockChange{2024y / March / 10, 2h, 3h}));
  EXPECT_EQ(found[0].Before, -5h);
  EXPECT_EQ(found[0].After, -4h);
  EXPECT_EQ(found[1].Change, (ClockChange{2024y / November / 3, 2h, 1h}));

  // A change at an odd second, and one whose local date is the year before.
  const OffsetAt odd = Clock(
      1h, {{Ut(2023y / December / 31, 20h), 2h}, {Ut(2024y / June / 1, 12h + 34min + 56s), 1h}});
  const std::vector<OffsetChange> inYear = OffsetChanges(odd, 2024, 2024);
  ASSERT_EQ(inYear.size(), 1u);
  EXPECT_EQ(inYear[0].Change,
            (ClockChange{2024y / June / 1, 14h + 34min + 56s, 13h + 34min + 56s}));
  EXPECT_EQ(OffsetChanges(odd, 2023, 2024).size(), 2u);
}

TEST(OffsetChanges, TheYearOfTheChangesGivesTheRulesAsTheDatabaseDoes) {
  const OffsetAt madrid =
      Clock(1h, {{Ut(2024y / March / 31, 1h), 2h}, {Ut(2024y / October / 27, 1h), 1h}});
  const ZoneYear year = ZoneYearOf("Europe/Madrid", 2024, OffsetChanges(madrid, 2024, 2024), 2h);
  EXPECT_EQ(ZoneHoursOf(year), 1);
  const ZoneDstRules rules = DeriveDstRules(year);
  EXPECT_TRUE(rules.MovesClock);
  EXPECT_EQ(FormatDstRule(rules.Rules[0]), "Last Sunday of March at 02:00 is 03:00");
  EXPECT_EQ(FormatDstRule(rules.Rules[1]), "Last Sunday of October at 03:00 is 02:00");
  // No change: the July offset is the standard one.
  EXPECT_EQ(ZoneHoursOf(ZoneYearOf("Asia/Tokyo", 2024, {}, 9h)), 9);
}

}  // namespace
}  // namespace tavren
