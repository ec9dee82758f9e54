// Positions of the Moon and the planets, with the main perturbations of the
// Moon, Jupiter, Saturn and Uranus, and the quantities seen from the Earth:
// elongation, phase angle, phase, apparent diameter and magnitude.
#pragma once

#include "astronom/elements.h"
#include "astronom/sun.h"
#include "calendar/daynumber.h"
#include "calendar/numbers.h"

namespace tavren {

// The position of `body` (1 Moon to 8 Neptune) at day number d, angles in
// degrees. `sun` is SunPosition(d): the Moon's perturbations read its mean
// longitude and anomaly, the geocentric step its distance, ecliptic vector and
// longitude.
//
// geocentric zero: the record stops after right ascension and declination;
// a planet's coordinates are heliocentric and the last five fields are zero.
// geocentric non-zero: a planet's ecliptic and equatorial coordinates are
// moved to the Earth (Distance stays heliocentric), and elongation, phase
// angle, phase, apparent diameter (seconds of arc, over Distance) and magnitude
// are filled. The Moon's coordinates are geocentric either way.
//
// The perturbed ecliptic longitude of the Moon, Jupiter, Saturn and Uranus is
// not reduced and may lie slightly outside [0, 360).
//
// Body 0 gives the Sun's position as SunPosition does, up to rounding; with
// the geocentric step it stays where it is (it is geocentric already), with
// elongation and phase angle 0, phase 1 and apparent diameter 1919.26 /
// Distance. An elongation or phase angle whose arc cosine argument is exactly
// 1 or -1 is 0 or 180. Throws std::invalid_argument for a body outside 0..8.
BodyPosition BodyPositionOf(Body body, DayNumber d, const BodyPosition& sun, Int16 geocentric);

}  // namespace tavren
