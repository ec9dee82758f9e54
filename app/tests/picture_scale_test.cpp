#include "app/picture_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/settings.h"

namespace tavren {
namespace {

using namespace std::chrono;

std::vector<std::string> NamedMonths(year_month_day first, int count) {
  std::vector<std::string> named;
  for (const PictureMonth& m : PictureMonths(first, count)) {
    if (m.Named) named.push_back(IsoDate(m.Date));
  }
  return named;
}

TEST(PictureScale, TheDateAxisNamesFewerMonthsTheLongerTheSpan) {
  // A year names every month; three years every quarter; more every January.
  const std::vector<std::string> year = NamedMonths(2024y / 12 / 21, 366);
  EXPECT_EQ(year.size(), 12u);
  EXPECT_EQ(year.front(), "2025-01-01");
  EXPECT_EQ(NamedMonths(2024y / 12 / 21, 1096),
            (std::vector<std::string>{"2025-01-01", "2025-04-01", "2025-07-01", "2025-10-01",
                                      "2026-01-01", "2026-04-01", "2026-07-01", "2026-10-01",
                                      "2027-01-01", "2027-04-01", "2027-07-01", "2027-10-01"}));
  EXPECT_EQ(NamedMonths(2025y / 3 / 5, 5 * 365).size(), 5u);
  // Ten days within a month: their first day, so that the axis says when.
  EXPECT_EQ(NamedMonths(2025y / 3 / 5, 10), (std::vector<std::string>{"2025-03-05"}));
}

TEST(PictureScale, ARowKeepsItsBandAndMostValuesInViewNotTheRareMisses) {
  // A year of small differences with a few hours-long misses where a
  // twilight starts or stops: the misses lie beyond, cut off.
  std::vector<double> sizes(2000, 3);
  for (int i = 0; i < 8; ++i) sizes.push_back(492);
  const DifferenceScale small = DifferenceScaleOf(sizes, 0);
  EXPECT_EQ(small.Limit, 4);
  EXPECT_EQ(small.Step, 2);
  // The band the fit promises stays inside, whatever the values.
  EXPECT_GT(DifferenceScaleOf(sizes, 19).Limit, 19);
  // Broad differences are held to half an hour.
  EXPECT_EQ(DifferenceScaleOf(std::vector<double>(100, 200), 2).Limit, 30);
}

TEST(PictureScale, TheBandIsTheToleranceKeptOrTheBoundABestFitMet) {
  SunBlockFit tolerance;
  tolerance.ToleranceMinutes = 3;
  tolerance.RiseSetDifferenceMinutes = 2.4;
  tolerance.TwilightDifferenceMinutes = 2.9;
  EXPECT_EQ(FitBandOf(tolerance).RiseSet, 3);
  EXPECT_EQ(FitBandOf(tolerance).Twilight, 3);
  SunBlockFit best;
  best.RiseSetDifferenceMinutes = 1.2;
  best.TwilightDifferenceMinutes = 12.0;
  EXPECT_EQ(FitBandOf(best).RiseSet, 2);
  EXPECT_EQ(FitBandOf(best).Twilight, 12);
}

}  // namespace
}  // namespace tavren
