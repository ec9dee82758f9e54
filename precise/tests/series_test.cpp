#include "precise/internal/series.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "precise/sky.h"

namespace tavren::precise {
namespace {

constexpr double Epoch = 2451543.5;  // Julian Day of day number 0, as the sky's

double Norm(const double (&v)[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Relative distance of `v` from ERFA's `ref`.
double Off(const std::array<double, 3>& v, const double (&ref)[3]) {
  const double d[3] = {v[0] - ref[0], v[1] - ref[1], v[2] - ref[2]};
  return Norm(d) / Norm(ref);
}

// The sky's Sun places, 4 days apart in UT (so not quite in TT, Delta T
// moving by up to 1.5 s a year), in runs of one to a few dozen over two
// centuries: ERFA's Earth to a unit or two in the last place. A wrong or
// misplaced term, a rotation turning the wrong way, or the step's correction
// missing would each be many orders larger.
TEST(EarthSeries, IsErfasEarthOverTwoCenturies) {
  constexpr double Step = 4;
  const EarthSeries series(Step);
  for (const std::size_t run : {1u, 5u, 32u, 64u}) {
    std::vector<double> tt(run);
    std::vector<EarthMotion> motion(run);
    double worstPosition = 0, worstVelocity = 0;
    for (DayNumber first = -36524; first < 36524;
         first += 6 * Step * static_cast<double>(run) + 1) {
      for (std::size_t k = 0; k < run; ++k) {
        const DayNumber ut = first + Step * static_cast<double>(k);
        tt[k] = ut + DeltaTSecondsAt(ut) / 86400;
      }
      series.Evaluate(Epoch, tt.data(), run, motion.data());
      for (std::size_t k = 0; k < run; ++k) {
        double pvh[2][3], pvb[2][3];
        eraEpv00(Epoch, tt[k], pvh, pvb);
        worstPosition = std::fmax(worstPosition, Off(motion[k].Position, pvh[0]));
        worstVelocity = std::fmax(worstVelocity, Off(motion[k].Velocity, pvb[1]));
      }
    }
    EXPECT_LT(worstPosition, 4e-16) << "runs of " << run;
    EXPECT_LT(worstVelocity, 8e-16) << "runs of " << run;
  }
}

// Moments at uneven spacing, across the centuries, against eraNut00b: within
// a few units of the last place of its largest terms (17" and 9").
TEST(Nutation2000B, IsErfasNutation) {
  constexpr double Largest = 8.4e-5;  // radians
  double worstLongitude = 0, worstObliquity = 0;
  for (double tt = -36524; tt < 36524; tt += 0.37) {
    double dpsi, deps, refPsi, refEps;
    Nutation2000B(Epoch, tt, dpsi, deps);
    eraNut00b(Epoch, tt, &refPsi, &refEps);
    worstLongitude = std::fmax(worstLongitude, std::fabs(dpsi - refPsi));
    worstObliquity = std::fmax(worstObliquity, std::fabs(deps - refEps));
  }
  EXPECT_LT(worstLongitude, 8e-16 * Largest);
  EXPECT_LT(worstObliquity, 8e-16 * Largest);
}

// The Moon every 0.37 days for two centuries against eraMoon98: within a
// unit or two in the last place of its longitude (some 2 pi radians), which
// carries into the whole position.
TEST(Moon98, IsErfasMoon) {
  double worstPosition = 0, worstVelocity = 0;
  for (double tt = -36524; tt < 36524; tt += 0.37) {
    double pv[2][3], ref[2][3];
    Moon98(Epoch, tt, pv);
    eraMoon98(Epoch, tt, ref);
    worstPosition = std::fmax(worstPosition, Off({pv[0][0], pv[0][1], pv[0][2]}, ref[0]));
    worstVelocity = std::fmax(worstVelocity, Off({pv[1][0], pv[1][1], pv[1][2]}, ref[1]));
  }
  EXPECT_LT(worstPosition, 2e-15);
  EXPECT_LT(worstVelocity, 2e-15);
}

}  // namespace
}  // namespace tavren::precise
