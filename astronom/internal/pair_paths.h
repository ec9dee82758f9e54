// The astronomy library's fast paths, for its own sources and tests only (not
// installed): records computed in parts, and two moments side by side, each
// to the last bit what the public operations give.
#pragma once

#include <cmath>

#include "astronom/bodies.h"
#include "astronom/elements.h"
#include "astronom/math.h"
#include "astronom/sun.h"
#include "calendar/daynumber.h"

namespace tavren::detail {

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

// SunPosition(d) from sunElements = ComputeElements(Sun, d), for callers that
// need those elements anyway; the result is the same to the last bit.
BodyPosition SunPositionFromElements(const OrbitalElements& sunElements, DayNumber d);

// What the rise and set iteration reads of a position, degrees.
struct RaDec {
  double RightAscension = 0, Declination = 0;
};

// SunPositionFromElements(sunElements, d)'s right ascension and declination,
// to the last bit, without the rest of the record.
RaDec SunRaDec(const OrbitalElements& sunElements, DayNumber d);

// SunElements and SunRaDec of two moments at once, each to the last bit what
// it is alone. The steps alternate between the two moments, so that the
// processor works on both chains of sines and arctangents at a time.
void SunRaDecPair(const DayNumber (&t)[2], OrbitalElements (&elements)[2], RaDec (&out)[2]);

// The right ascension and declination of two ecliptic places at moments t,
// side by side: RotateAboutAxis by the obliquity, then RectToSpherical, each
// to the last bit what it is alone.
void EquatorialRaDecPair(const DayNumber (&t)[2], const RectCoords (&ecliptic)[2], RaDec (&out)[2]);

// BodyPositionOf(body, d, sun, 0) given only sun.Elements, which is all it
// reads. For the Moon the right ascension and declination are final, since the
// geocentric step does not move it.
BodyPosition PlaceBody(Body body, DayNumber d, const OrbitalElements& sunElements);

// The Moon's inclination is fixed: the sine and cosine of ComputeElements(
// Moon, d).i, the same for every d, computed once for many moments.
struct FixedInclination {
  double Cos = 0, Sin = 0;
};
FixedInclination MoonInclination();

// PlaceBody(Moon, d, sunElements)'s right ascension and declination to the
// last bit, without the rest of the record. sunElements needs only its mean
// elements (MeanElements).
RaDec MoonRaDec(DayNumber d, const OrbitalElements& sunElements,
                const FixedInclination& inclination);

// MoonRaDec of two moments at once, each to the last bit what it is alone
// (see SunRaDecPair).
void MoonRaDecPair(const DayNumber (&t)[2], const OrbitalElements (&sunElements)[2],
                   const FixedInclination& inclination, RaDec (&out)[2]);

}  // namespace tavren::detail
