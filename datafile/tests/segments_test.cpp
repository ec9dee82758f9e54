#include "datafile/segments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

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

TEST(SegmentFitter, GivesTheFitOfEveryToleranceAsAFreshFitDoes) {
  // Curves of different shape per column, a column that jumps (as a twilight
  // that stops occurring does), and a last row that fails its test.
  SunTable t = TableOf([](int i) { return 2 * std::sin(i / 58.0) + 0.002 * (i % 7); });
  for (int i = 0; i < SunTableRows; ++i) {
    t[i][3] += i > 120 && i < 200 ? 12 - 0.01 * i : 0;
    t[i][9] += 0.0004 * i * i / 60;
  }
  t[366][5] += 0.5;
  SegmentFitter fitter(t);
  for (int n = 1; n <= 40; ++n) {
    const SegmentTable fresh = FitSegments(t, 0, 366, n / 60.0);
    const SegmentTable carried = fitter.Fit(0, 366, n / 60.0);
    EXPECT_EQ(carried.SegmentCount, fresh.SegmentCount) << n << " min";
    EXPECT_EQ(carried.Rows, fresh.Rows) << n << " min";
  }
  // And when the tolerance falls again, or the range changes.
  EXPECT_EQ(fitter.Fit(0, 366, OneMinute).Rows, FitSegments(t, 0, 366, OneMinute).Rows);
  EXPECT_EQ(fitter.Fit(10, 200, 3 / 60.0).Rows, FitSegments(t, 10, 200, 3 / 60.0).Rows);
}

// Each case changes one time column of a table of zeros, a table where every
// event happens, and pieces of zero change, then names that column's expected
// difference (minutes); the other columns stay at 0.
TEST(PieceDifferences, ReadThePiecesAsTheFileHoldsThem) {
  struct Case {
    const char* name;
    int column;
    std::function<void(SunTable&, SunEventDays&, SegmentTable&)> change;
    double expected;
  };
  const auto pieces = [](SegmentTable& fit, std::vector<int> days) {
    fit.Rows.resize(1);
    for (int d : days) fit.Rows.push_back(SegmentRow{static_cast<Int16>(d)});
    fit.SegmentCount = static_cast<Int16>(days.size());
  };
  const Case cases[] = {
      {"a time between the ends of its piece", 7,
       [](SunTable& t, SunEventDays&, SegmentTable&) { t[50][7] = 0.25; }, 15},
      {"a rise over a piece, read at every day of it", 2,
       [](SunTable& t, SunEventDays&, SegmentTable& fit) {
         for (int i = 0; i < SunTableRows; ++i) t[i][2] = i / 60.0;  // a minute a day
         fit.Rows[1][2] = 360;                                       // 6 short of 366
       },
       6},
      {"whole-minute changes add up their rounding", 5,
       [&](SunTable& t, SunEventDays&, SegmentTable& fit) {
         // Each piece rises 0.4 min and is written as 0: the third ends 1.2 min low.
         for (int i = 0; i < SunTableRows; ++i) t[i][5] = 0.4 / 122 * i / 60;
         pieces(fit, {122, 122, 122});
       },
       1.2},
      {"the first line's minutes are read as written", 11,
       [](SunTable& t, SunEventDays&, SegmentTable& fit) {
         for (auto& row : t) row[11] = 20.3 / 60;
         fit.Rows[0][11] = 20;
       },
       0.3},
      {"a day without the event is not counted", 1,
       [](SunTable& t, SunEventDays& happens, SegmentTable&) {
         for (int i = 100; i <= 200; ++i) {
           t[i][1] = 13;
           happens[i][1] = false;
         }
       },
       0},
      {"a last row that no piece reaches is not counted", 3,
       [&](SunTable& t, SunEventDays&, SegmentTable& fit) {
         t[366][3] = 5;
         pieces(fit, {365});
       },
       0},
  };
  for (const Case& c : cases) {
    SunTable table{};
    SunEventDays happens{};
    for (auto& row : happens) row.fill(true);
    SegmentTable fit;
    pieces(fit, {366});
    c.change(table, happens, fit);
    const auto differences = PieceDifferences(table, happens, fit);
    for (int j = 0; j < SunTableColumns; ++j)
      EXPECT_NEAR(differences[j], j == c.column ? c.expected : 0, 1e-9)
          << c.name << ", column " << j;
  }
}

}  // namespace
}  // namespace tavren
