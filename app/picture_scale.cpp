/*
 * Turns a day count into month marks, a row's differences into a reach and grid step, and a fit
 * into whole-minute bands.
 */
#include "app/picture_scale.h"

#include <algorithm>
#include <cmath>

#include "app/generation.h"

namespace tavren {

using namespace std::chrono;

std::vector<PictureMonth> PictureMonths(year_month_day first, int count) {
  const int step = count <= 400 ? 1 : count <= 1100 ? 3 : 12;
  std::vector<PictureMonth> months;
  const sys_days start{first};
  for (int i = 0; i < count; ++i) {
    const year_month_day date{start + days{i}};
    if (date.day() != day{1}) continue;
    // Counted from January, so step 3 names January, April, July and October whatever the first
    // day.
    const bool named = (static_cast<unsigned>(date.month()) - 1) % step == 0;
    months.push_back({i, date, named});
  }
  if (std::none_of(months.begin(), months.end(), [](const PictureMonth& m) { return m.Named; })) {
    months.insert(months.begin(), {0, first, true});
  }
  return months;
}

DifferenceScale DifferenceScaleOf(std::vector<double> sizes, int band) {
  double limit = band + 1;
  if (!sizes.empty()) {
    // Of 366 values this is index 362, so the three largest may lie beyond; the cap of 30 yields
    // to a wider band.
    const std::size_t at = sizes.size() * 99 / 100;
    std::nth_element(sizes.begin(), sizes.begin() + at, sizes.end());
    limit = std::max(limit, std::min(30.0, std::ceil(sizes[at])));
  }
  const double step = limit <= 4 ? 2 : limit <= 10 ? 5 : 10;
  // Rounded up so the edge is a grid line: limit 7 takes step 5 and reaches 10.
  return {std::ceil(limit / step) * step, step};
}

FitBand FitBandOf(const SunBlockFit& fit) {
  if (fit.ToleranceMinutes > 0) return {fit.ToleranceMinutes, fit.ToleranceMinutes};
  return {MinutesAtMost(fit.RiseSetDifferenceMinutes),
          MinutesAtMost(fit.TwilightDifferenceMinutes)};
}

}  // namespace tavren
