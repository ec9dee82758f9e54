// ERFA's angle normalisations and Greenwich mean sidereal time (IAU 2000) for
// the sky's hot paths, with the same operations in the same order, so that
// every result is ERFA's to the last bit (tests/angles_test.cpp): only their
// fmod, which the C library computes exactly but slowly for large
// arguments, is the exact remainder found a quicker way.
#pragma once

namespace tavren::precise {

// eraAnp: the angle in [0, 2 pi), radians.
double NormalAngle(double a);

// eraAnpm: the angle in [-pi, pi), radians.
double SignedAngle(double a);

// eraEra00: the Earth rotation angle at UT1 dj1 + dj2 (Julian Day), radians.
double EarthRotationAngle(double dj1, double dj2);

// eraGmst00: Greenwich mean sidereal time at UT1 uta + utb and TT tta + ttb
// (Julian Days), radians in [0, 2 pi).
double MeanSiderealTime(double uta, double utb, double tta, double ttb);

}  // namespace tavren::precise
