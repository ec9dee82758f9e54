// Orbital elements of the Sun, the Moon and the planets, and the eccentric
// anomaly from Kepler's equation.
//
// The elements are linear in the day number (days from 2000 January 0.0 UT),
// referred to the ecliptic and equinox of date, angles in degrees. The Sun's
// describe its apparent orbit about the Earth, the Moon's are geocentric, the
// planets' heliocentric.
#pragma once

#include <cmath>

#include "astronom/math.h"
#include "calendar/daynumber.h"
#include "calendar/numbers.h"

namespace tavren {

using Body = Int16;
inline constexpr Body Sun = 0, Moon = 1, Mercury = 2, Venus = 3, Mars = 4, Jupiter = 5, Saturn = 6,
                      Uranus = 7, Neptune = 8;

struct OrbitalElements {
  double N = 0;  // longitude of the ascending node, not reduced
  double i = 0;  // inclination to the ecliptic
  double w = 0;  // argument of perihelion (perigee for the Moon), [0, 360)
  double a = 0;  // semi-major axis: astronomical units, Earth radii for the Moon
  double e = 0;  // eccentricity
  double M = 0;  // mean anomaly, [0, 360)
  double L = 0;  // mean longitude (M + w) + N, [0, 360)
  double E = 0;  // eccentric anomaly; may end slightly outside [0, 360)
};

// The elements of `body` (0 Sun to 8 Neptune) at day number d. The Sun's E is
// the first approximation; every other body's is refined by Newton steps until
// two estimates differ by less than 0.005 degrees. A body outside 0..8 gives
// the all-zero record. Throws std::domain_error if Kepler's equation does not
// settle within 1000 steps, which happens only for a day number that is not
// finite or so far away that an eccentricity has reached 1.
OrbitalElements ComputeElements(Body body, DayNumber d);

// The same, also telling how many Newton steps were made (0 for the Sun).
OrbitalElements ComputeElements(Body body, DayNumber d, int& keplerSteps);

// The mean anomaly M of ComputeElements(body, d), without the rest of the
// record: the perturbation terms need only this of the other giant planets.
double MeanAnomaly(Body body, DayNumber d);

namespace detail {
// ComputeElements(body, d) without the eccentric anomaly (E stays 0), for
// callers that read only the mean elements, as the Moon does of the Sun's.
OrbitalElements MeanElements(Body body, DayNumber d);

// MeanElements(Sun, d) and ComputeElements(Sun, d) to the last bit, without
// the look-up of the body's row.
OrbitalElements SunMeanElements(DayNumber d);
OrbitalElements SunElements(DayNumber d);

// The first approximation of the eccentric anomaly (degrees) from the mean
// anomaly M and the eccentricity e: the Sun's E, every other body's start.
inline double FirstEccentricAnomaly(double M, double e) {
  return NormalizeDegrees(M + DegreesPerRadian * e * SinDeg(M) * (1 + e * CosDeg(M)));
}

// Distance and true anomaly on the orbit from the eccentric anomaly, for two
// moments side by side so that their chains overlap.
inline void OrbitPlacePair(const OrbitalElements (&el)[2], double (&distance)[2],
                           double (&trueAnomaly)[2]) {
  constexpr int N = 2;
  double cosE[N], sinE[N];
  for (int k = 0; k < N; ++k) cosE[k] = CosDeg(el[k].E), sinE[k] = SinDeg(el[k].E);
  double xv[N], yv[N];
  for (int k = 0; k < N; ++k) {
    const double a = el[k].a, e = el[k].e;
    xv[k] = a * (cosE[k] - e);
    yv[k] = a * (sinE[k] * std::sqrt(1 - e * e));
  }
  for (int k = 0; k < N; ++k) distance[k] = std::sqrt(xv[k] * xv[k] + yv[k] * yv[k]);
  for (int k = 0; k < N; ++k) trueAnomaly[k] = ArcTan2Deg(yv[k], xv[k]);
}
}  // namespace detail

}  // namespace tavren
