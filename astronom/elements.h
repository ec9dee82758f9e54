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

}  // namespace tavren
