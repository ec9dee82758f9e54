// ERFA's Earth ephemeris (eraEpv00), IAU 2000B nutation (eraNut00b) and Moon
// (eraMoon98) for the sky's places, which lie at even steps of UT: the same
// series, their terms summed in ERFA's order, without a sine and cosine per
// term and moment.
// The results are ERFA's to a few units in their last place
// (tests/series_test.cpp); where they differ, ERFA's own rounding of a term's
// argument (b + c t, hundreds of radians a century from 2000) is the larger
// part of the difference.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tavren::precise {

// The Earth's heliocentric position, au (eraEpv00's pvh[0]), and its
// barycentric velocity, au per day (pvb[1]), on ERFA's axes (BCRS).
struct EarthMotion {
  std::array<double, 3> Position{};
  std::array<double, 3> Velocity{};
};

// eraEpv00 at moments a nearly fixed step apart. Each term's cosine and sine
// at the first moment are computed directly and carried on to the next by a
// rotation through the term's angle over the step, the moment's few seconds
// off the even step (UT steps in TT, Delta T moving) taken by a second-order
// correction; the largest terms, whose arguments ERFA rounds to more than the
// rotation's error, are computed directly at every moment. Rounding cannot
// build up past the moments of one call.
class EarthSeries {
 public:
  // `step`: days between the moments of a call.
  explicit EarthSeries(double step);

  // The Earth at TT Julian Days date1 + date2[k] for k in [0, count), each
  // within a minute of date1 + date2[0] + k * step (the caller keeps a call
  // to a few dozen moments: each adds a rounding to the rotated terms).
  void Evaluate(double date1, const double* date2, std::size_t count, EarthMotion* out) const;

 private:
  // The terms of one axis, body and power of T: by axis, the Sun to the
  // Earth (position and velocity) then the barycentre to the Sun (velocity),
  // each by power.
  struct Group {
    std::size_t begin, end;
  };
  std::vector<Group> groups_;
  // The terms in ERFA's order: amplitude, phase, frequency (per Julian
  // year), amplitude times frequency, the rotation over a step.
  std::vector<double> a_, b_, c_, ac_, stepCos_, stepSin_;
  std::vector<std::size_t> direct_;  // the terms computed directly
  double stepYears_;
};

// eraNut00b: the nutation in longitude and obliquity, radians, at TT Julian
// Day date1 + date2, from the cosines and sines of the five fundamental
// arguments (as ERFA computes them) and their products instead of a sine and
// cosine per term.
void Nutation2000B(double date1, double date2, double& dpsi, double& deps);

// eraMoon98: the Moon's geocentric position (au) and velocity (au per day),
// GCRS, at TT Julian Day date1 + date2, the sines and cosines of its series'
// arguments from products of those of its fundamental arguments.
void Moon98(double date1, double date2, double (&pv)[2][3]);

}  // namespace tavren::precise
