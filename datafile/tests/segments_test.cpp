#include "datafile/segments.h"

#include <gtest/gtest.h>

namespace tavren {
namespace {

// A table whose every time column follows `hours(i)` plus the column number.
template <typename F>
SunTable TableOf(F hours) {
  SunTable t{};
  for (int i = 0; i < SunTableRows; ++i) {
    t[i][0] = 61 + i;
    for (int j = 1; j < SunTableColumns; ++j) t[i][j] = j + hours(i);
  }
  return t;
}

int DaySum(const SegmentTable& s) {
  int sum = 0;
  for (int r = 1; r <= s.SegmentCount; ++r) sum += s.Rows[r][0];
  return sum;
}

constexpr double OneMinute = 1 / 60.0;

TEST(SegmentFit, LineThroughTheEndsAndTheLargestDeviation) {
  SunTable t{};
  const double column[] = {0, 1, -1, 0, 6};
  for (int i = 0; i < 5; ++i) t[i][3] = column[i];
  const LineFit tie = SegmentFit(t, 3, 0, 3);
  EXPECT_EQ(tie.Slope, 0);
  EXPECT_EQ(tie.Intercept, 0);
  EXPECT_EQ(tie.MaxDeviation, -1);  // rows 1 and 2 tie in magnitude: the earlier wins
  const LineFit rising = SegmentFit(t, 3, 2, 4);
  EXPECT_EQ(rising.Slope, 3.5);
  EXPECT_EQ(rising.Intercept, -8);
  EXPECT_EQ(rising.MaxDeviation, 2.5);  // row 3: the line stands at 2.5, the column at 0
}

TEST(FitSegments, AStraightTableIsOnePiece) {
  const SunTable t = TableOf([](int i) { return 0.01 * i; });
  const SegmentTable s = FitSegments(t, 0, 366, OneMinute);
  ASSERT_EQ(s.SegmentCount, 1);
  ASSERT_EQ(s.Rows.size(), 2u);
  EXPECT_EQ(s.Rows[0][0], 0);
  EXPECT_EQ(s.Rows[0][1], 60);    // column 1 at row 0: 1 hour
  EXPECT_EQ(s.Rows[0][11], 660);  // column 11: 11 hours
  EXPECT_EQ(s.Rows[1][0], 366);
  for (int j = 1; j < SunTableColumns; ++j) EXPECT_EQ(s.Rows[1][j], 220) << j;  // 3.66 h
}

TEST(FitSegments, APieceEndsOneRowBeforeTheFirstRowOutsideTheTolerance) {
  // Flat to row 100, then rising by 0.1 h a day: row 101 is the first to fail.
  const SunTable t = TableOf([](int i) { return i <= 100 ? 0.0 : 0.1 * (i - 100); });
  const SegmentTable s = FitSegments(t, 0, 366, OneMinute);
  ASSERT_EQ(s.SegmentCount, 2);
  EXPECT_EQ(s.Rows[1][0], 100);
  EXPECT_EQ(s.Rows[1][5], 0);
  EXPECT_EQ(s.Rows[2][0], 266);
  EXPECT_EQ(s.Rows[2][5], 1596);  // 26.6 h
  EXPECT_EQ(DaySum(s), 366);
}

TEST(FitSegments, EveryPieceEndedByABreakSpansAtLeastThreeDays) {
  // A sharp zig-zag fails every test, so pieces are as short as the rule allows.
  const SunTable t = TableOf([](int i) { return (i % 2) * 1.0; });
  const SegmentTable s = FitSegments(t, 0, 366, OneMinute);
  ASSERT_GT(s.SegmentCount, 1);
  for (int r = 1; r < s.SegmentCount; ++r) EXPECT_EQ(s.Rows[r][0], 3) << "piece " << r;
  EXPECT_EQ(DaySum(s), 366);
}

TEST(FitSegments, ALastRowThatFailsItsTestBelongsToNoPiece) {
  const SunTable t = TableOf([](int i) { return i == 366 ? 1.0 : 0.0; });
  const SegmentTable s = FitSegments(t, 0, 366, OneMinute);
  ASSERT_EQ(s.SegmentCount, 1);
  EXPECT_EQ(s.Rows[1][0], 365);
  EXPECT_EQ(DaySum(s), 365);
}

}  // namespace
}  // namespace tavren
