/*
 * Pins the rounding of doubles to whole numbers, with ties going to the even neighbour, and the
 * signed 16-bit range check. The conversion that returns nothing and the one that throws run over
 * the same table, so they must refuse the same inputs.
 */
#include "calendar/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace tavren {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2},  {-3.5, -4},       {0.5, 0},
      {-0.5, -0}, {1.5, 2},   {2.4999, 2}, {2.5000001, 3},   {-0.49999999999999994, 0},
      {41.5, 42}, {40.5, 40}, {10.5, 10},  {32767.5, 32768}, {-7.2, -7}};
  // EXPECT_EQ compares with ==, under which -0.0 equals 0.0, so the sign of a zero result is not
  // checked.
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << "input " << c.in;
}

TEST(RoundToInt16, RefusesWhatLeavesSixteenBits) {
  struct Case {
    double in;
    std::optional<Int16> out;  // nothing: refused
  };
  // 32767.5 ties to the even 32768, one past the range, while 32767.4 rounds down and is kept.
  const Case cases[] = {{32767.4, 32767},
                        {-32768.5, -32768},  // tie to even stays in range
                        {32767.5, std::nullopt},
                        {-32769.0, std::nullopt},
                        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                        {INFINITY, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(TryRoundToInt16(c.in), c.out) << "input " << c.in;
    if (c.out) {
      EXPECT_EQ(RoundToInt16(c.in), *c.out) << "input " << c.in;
    } else {
      EXPECT_THROW(RoundToInt16(c.in), std::overflow_error) << "input " << c.in;
    }
  }
}

TEST(CheckedInt16, NamesTheValueThatOverflowed) {
  EXPECT_EQ(CheckedInt16(-32768), -32768);
  EXPECT_EQ(CheckedInt16(32767), 32767);
  try {
    // The label given by the caller must open the message, ahead of the value 36000.
    CheckedInt16(600 * 60, "zone minutes");
    FAIL() << "no exception";
  } catch (const std::overflow_error& e) {
    EXPECT_STREQ(e.what(), "zone minutes: 36000 is outside the signed 16-bit range -32768..32767");
  }
}

}  // namespace
}  // namespace tavren
