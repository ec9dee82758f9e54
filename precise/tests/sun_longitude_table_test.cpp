#include "precise/internal/sun_longitude_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calendar/daynumber.h"
#include "precise/day_source.h"
#include "precise/sky.h"

namespace tavren::precise {
namespace {

using namespace std::chrono;

// The table built with the library holds SunLongitudeMoment's own results,
// to the last bit, so that a run that reads it writes what one that
// computes them would.
TEST(SunLongitudeTable, EqualsAFreshComputation) {
  for (const SunLongitudeEntry& e : SunLongitudeTable()) {
    EXPECT_EQ(e.Moment, SunLongitudeMoment(e.Target, e.From)) << e.From << " " << e.Target;
  }
}

// Every search of the sign block and both solstices find their moment in
// the table, and a search it does not hold is computed.
TEST(SunLongitudeTable, ServesTheSignSearchesAndTheSolstices) {
  const auto held = [](DayNumber from, int target) {
    const auto table = SunLongitudeTable();
    return std::any_of(table.begin(), table.end(), [&](const SunLongitudeEntry& e) {
      return e.From == from && e.Target == target;
    });
  };
  const SkyDaySource source({41.4, 2.2}, 1, std::nullopt, std::nullopt);
  for (int year = 2000; year <= 2030; ++year) {
    for (int k = 0; k < 12; ++k) {
      const DayNumber start = DayNumberAtNoon(1, k + 3, year);
      EXPECT_TRUE(held(std::floor(start), 30 * k)) << year << " " << 30 * k;
      EXPECT_EQ(source.SunLongitudeFrom(start, 30 * k).Reached,
                SunLongitudeMoment(30 * k, std::floor(start)))
          << year << " " << 30 * k;
    }
  }
  EXPECT_TRUE(held(DayNumberOfDate(2000y / June / 1), 90));
  EXPECT_TRUE(held(DayNumberOfDate(2000y / December / 1), 270));
  const DayNumber from = DayNumberOfDate(2031y / March / 1);
  EXPECT_FALSE(held(from, 0));
  EXPECT_EQ(KnownSunLongitudeMoment(0, from), SunLongitudeMoment(0, from));
}

}  // namespace
}  // namespace tavren::precise
