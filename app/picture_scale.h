// The scales of a picture of a file's days, one rule for the drawn picture
// and the page's: which months the date axis names, and how far each row of
// the device's difference from the exact times reaches.
#pragma once

#include <chrono>
#include <vector>

#include "datafile/sun_block.h"

namespace tavren {

// A month's first day within the picture's days (Day counts from the first
// one), with whether the axis names it: every month for about a year, every
// quarter up to three years, every year beyond, so that the names never run
// into each other. A picture without a month's first day names its first day.
struct PictureMonth {
  int Day = 0;
  std::chrono::year_month_day Date;
  bool Named = false;
};
std::vector<PictureMonth> PictureMonths(std::chrono::year_month_day first, int count);

// A row of differences reaches Limit minutes each way, with a grid line every
// Step: its band (what the file's fit promises, 0 for none) and most of its
// values in view; the rare hours-long misses of a twilight that starts or
// stops lie beyond, cut off at the edge.
struct DifferenceScale {
  double Limit = 0, Step = 0;
};
DifferenceScale DifferenceScaleOf(std::vector<double> sizes, int band);

// What a run's pieces promise of the device's difference from the exact times,
// each way, in whole minutes: the tolerance the fit kept, or for a best fit
// the bound it met.
struct FitBand {
  int RiseSet = 0, Twilight = 0;  // sunrise, sunset and the midpoint; the eight twilight times
};
FitBand FitBandOf(const SunBlockFit& fit);

}  // namespace tavren
