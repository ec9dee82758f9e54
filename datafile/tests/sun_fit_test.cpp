#include "datafile/sun_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "datafile/block_values.h"
#include "datafile/datafile.h"
#include "datafile/layout.h"
#include "datafile/sun_block.h"
#include "testing/reference_settings.h"

namespace tavren {
namespace {

// The largest of columns `first`..`last` (minutes).
double Largest(const std::array<double, SunTableColumns>& d, int first, int last) {
  return *std::max_element(d.begin() + first, d.begin() + last + 1);
}

void ExpectBlockShape(const SegmentTable& pieces, const char* name) {
  ASSERT_GE(pieces.SegmentCount, 1) << name;
  ASSERT_LT(pieces.SegmentCount, 20) << name;
  ASSERT_EQ(pieces.Rows.size(), static_cast<std::size_t>(pieces.SegmentCount) + 1) << name;
  int days = 0;
  for (int r = 1; r <= pieces.SegmentCount; ++r) {
    if (r < pieces.SegmentCount) {
      EXPECT_GE(pieces.Rows[r][0], 3) << name << " piece " << r;
    }
    EXPECT_GE(pieces.Rows[r][0], 1) << name << " piece " << r;
    days += pieces.Rows[r][0];
  }
  EXPECT_EQ(days, SunTableRows - 1) << name;
}

// A date in January or February is read from the table of the March year
// before it, so the years a fit serves run from the start date's March year
// to the end date's, in whichever order the dates come.
TEST(SunBlockYears, TheMarchYearsOfTheDatesTheDeviceReads) {
  using namespace std::chrono;
  struct Case {
    year_month_day from, to;
    std::vector<int> years;
  };
  const Case cases[] = {
      {2025y / March / 1, 2025y / March / 1, {2025}},
      {2025y / February / 28, 2025y / March / 1, {2024, 2025}},
      {2024y / February / 29, 2025y / February / 28, {2023, 2024}},
      {2025y / January / 1, 2026y / December / 31, {2024, 2025, 2026}},
      {2000y / January / 15, 2000y / January / 20, {1999}},
      {2026y / June / 1, 2025y / June / 1, {2025, 2026}},  // the end before the start
  };
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings();
    s.StartDate = c.from;
    s.EndDate = c.to;
    EXPECT_EQ(SunBlockYears(s), c.years)
        << static_cast<int>(c.from.year()) << "-" << static_cast<unsigned>(c.from.month()) << "-"
        << static_cast<unsigned>(c.from.day()) << " to " << static_cast<int>(c.to.year()) << "-"
        << static_cast<unsigned>(c.to.month()) << "-" << static_cast<unsigned>(c.to.day());
  }
}

TEST(FitSunPieces, TheDeviceReadsEveryYearCloserThanFromTheOneYearFit) {
  struct Case {
    const char* name;
    testing::PlaceAndZone place;
    double riseSetWithin;  // minutes, as the device reads them in every year
  };
  const Case cases[] = {
      {"45 N", {{ArcMinutes(45, 0), ArcMinutes(7, 0)}, 1}, 2.5},
      {"52 30 N", {{ArcMinutes(52, 30), ArcMinutes(13, 24)}, 1}, 4},
      {"59 55 N", {{ArcMinutes(59, 55), ArcMinutes(10, 45)}, 1}, 6},
  };
  for (const Case& c : cases) {
    const GenerationSettings s = testing::ReferenceSettings(c.place);
    std::vector<SunYearTable> years;
    for (int y = 2025; y <= 2030; ++y) years.push_back(ReferenceSunYear(s, y));
    const SegmentTable pieces = FitSunPieces(years);
    ExpectBlockShape(pieces, c.name);
    EXPECT_EQ(FitSunPieces(years, 1).Rows, pieces.Rows) << c.name << ": one thread";
    const auto read = ReadDifferences(pieces, years);
    EXPECT_LE(Largest(read, 5, 7), c.riseSetWithin) << c.name;
    EXPECT_LE(Largest(read, 1, 11), 15) << c.name;  // twilight, on the days it happens

    // The reference fit's pieces, through the same device over the same years.
    const SunTable table = BuildSunTable(s);
    SegmentTable greedy;
    for (int n = 1; greedy.SegmentCount == 0 || greedy.SegmentCount >= 20; ++n) {
      greedy = FitSegments(table, 0, SunTableRows - 1, n / 60.0);
    }
    const auto before = ReadDifferences(greedy, years);
    EXPECT_LT(Largest(read, 5, 7), Largest(before, 5, 7) - 1) << c.name;
  }
}

TEST(WriteBestSunBlock, APolarPlaceReadsItsSunriseAndSunsetNearTheSky) {
  // Polar night and midnight sun: the days without a sunrise hold the Sun's
  // highest or lowest point, which keeps the pieces beside them in line.
  const GenerationSettings s = testing::ReferenceSettings(testing::Tromso);
  std::vector<SunYearTable> years;
  for (int y = 2025; y <= 2027; ++y) years.push_back(ReferenceSunYear(s, y));
  DataFile file = DataFile::InMemory();
  const SunBlockFit fit = WriteBestSunBlock(file, years);
  EXPECT_EQ(fit.ToleranceMinutes, 0);
  EXPECT_EQ(fit.FirstYear, 2025);
  EXPECT_EQ(fit.LastYear, 2027);
  EXPECT_LT(fit.SegmentCount, 20);
  EXPECT_TRUE(file.Contents().starts_with(HeaderLine(BlockKind::Sun, fit.SegmentCount) + "\r\n"));
  EXPECT_LE(fit.RiseSetDifferenceMinutes, 15);
  EXPECT_LE(fit.TwilightDifferenceMinutes, 20);
}

// Every column of one year: row i's times from minutes(i, j).
template <typename F>
SunYearTable YearOf(int marchYear, F minutes) {
  SunYearTable y;
  y.Year = marchYear;
  for (int i = 0; i < SunTableRows; ++i) {
    y.Table[i][0] = 61 + i;
    for (int j = 1; j < SunTableColumns; ++j) {
      y.Table[i][j] = minutes(i, j) / 60;
      y.Happens[i][j] = true;
    }
  }
  return y;
}

TEST(FitSunPieces, WholeMinuteChangesDoNotAddUpTheirRoundings) {
  // Column 1 swings so that every piece is needed; the others rise by 0.45
  // min a day, so that a change of 19 days rounded on its own is 0.45 min
  // off, and 19 of them would be 8 min off by the year's end.
  const std::vector<SunYearTable> years = {YearOf(2001, [](int i, int j) {
    return j == 1 ? 300 + 40 * std::sin(2 * std::numbers::pi * i / 61) : 300 + j + 0.45 * i;
  })};
  const SegmentTable pieces = FitSunPieces(years);
  ExpectBlockShape(pieces, "swing");
  ASSERT_GT(pieces.SegmentCount, 10);
  const auto read = ReadDifferences(pieces, years);
  // The line through whole minutes, then the device's own rounding.
  EXPECT_LE(Largest(read, 2, 11), 1.0);
}

TEST(FitSunPieces, ThePiecesServeEveryYearAndOnlyTheRowsEachReads) {
  // 2001's March year ends on 28 February 2002, 2003's on 29 February 2004.
  EXPECT_EQ(ReadRows(2001), 365);
  EXPECT_EQ(ReadRows(2003), 366);
  EXPECT_EQ(ReadRows(2099), 365);
  EXPECT_EQ(ReadRows(2399), 366);
  const auto curve = [](int i, int j) { return 400 + 5 * j + 20 * std::cos(i / 58.0); };
  // Four minutes apart: the pieces lie between, about two from each, where
  // either year's own pieces would read the other about four off.
  SunYearTable early = YearOf(2001, curve);
  SunYearTable late = YearOf(2003, [&](int i, int j) { return curve(i, j) + 4; });
  // 2001 does not read row 365.
  early.Table[365][5] += 1;
  const std::vector<SunYearTable> years = {early, late};
  const SegmentTable pieces = FitSunPieces(years);
  ExpectBlockShape(pieces, "two years");
  EXPECT_LE(Largest(ReadDifferences(pieces, years), 1, 11), 3);
  EXPECT_GE(Largest(ReadDifferences(FitSunPieces({early}), years), 1, 11), 3.5);
  SunYearTable unseen = late;
  unseen.Table[200][9] += 5;
  unseen.Happens[200][9] = false;
  EXPECT_LE(ReadDifferences(pieces, {unseen})[9], 3);

  EXPECT_THROW(FitSunPieces({}), std::invalid_argument);
  SunYearTable broken = early;
  broken.Table[10][3] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(FitSunPieces({broken}), BlockError);
}

}  // namespace
}  // namespace tavren
