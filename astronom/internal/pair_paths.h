// The astronomy library's fast paths, for its own sources and tests only (not
// installed): records computed in parts, and several moments side by side,
// each to the last bit what the public operations give.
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
// anomaly M, its sine and cosine, and the eccentricity e.
inline double FirstEccentricAnomaly(double M, double e, double sinM, double cosM) {
  return NormalizeDegrees(M + DegreesPerRadian * e * sinM * (1 + e * cosM));
}

// The first approximation from M and e alone: the Sun's E, every other body's
// start.
inline double FirstEccentricAnomaly(double M, double e) {
  return FirstEccentricAnomaly(M, e, SinDeg(M), CosDeg(M));
}

// The lanes below compute N moments side by side, step by step, so that the
// processor works on all their chains of sines and arctangents at a time;
// N = 1 is the path of one moment, and every lane gives to the last bit what
// that path gives alone.

// SunElements(t[k]) for each lane.
template <int N>
inline void SunElementsLanes(const DayNumber* t, OrbitalElements* el) {
  for (int k = 0; k < N; ++k) el[k] = SunMeanElements(t[k]);
  double sinM[N], cosM[N];
  for (int k = 0; k < N; ++k) sinM[k] = SinDeg(el[k].M), cosM[k] = CosDeg(el[k].M);
  for (int k = 0; k < N; ++k) el[k].E = FirstEccentricAnomaly(el[k].M, el[k].e, sinM[k], cosM[k]);
}

// Distance and true anomaly on the orbit from the eccentric anomaly.
template <int N>
inline void OrbitPlaceLanes(const OrbitalElements* el, double* distance, double* trueAnomaly) {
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

// SunElements and SunRaDec of N moments; built for N = 2 (one moment takes
// SunElements and SunRaDec).
template <int N>
void SunRaDecLanes(const DayNumber (&t)[N], OrbitalElements (&elements)[N], RaDec (&out)[N]);

// The right ascension and declination of ecliptic places at moments t:
// RotateAboutAxis by the obliquity, then RectToSpherical.
template <int N>
inline void EquatorialRaDecLanes(const DayNumber* t, const RectCoords* v, RaDec* out) {
  double c[N], s[N];
  for (int k = 0; k < N; ++k) {
    const double angle = RadiansPerDegree * Obliquity(t[k]);
    c[k] = std::cos(angle);
    s[k] = std::sin(angle);
  }
  RectCoords q[N];
  for (int k = 0; k < N; ++k) {
    q[k].X = v[k].X;
    q[k].Y = v[k].Y * c[k] - v[k].Z * s[k];
    q[k].Z = v[k].Y * s[k] + v[k].Z * c[k];
  }
  double xy[N];
  for (int k = 0; k < N; ++k) xy[k] = std::sqrt(q[k].X * q[k].X + q[k].Y * q[k].Y);
  double longitude[N];
  for (int k = 0; k < N; ++k) longitude[k] = ArcTan2Deg(q[k].Y, q[k].X);
  for (int k = 0; k < N; ++k) out[k].Declination = ArcTan2Deg(q[k].Z, xy[k]);
  for (int k = 0; k < N; ++k) out[k].RightAscension = NormalizeDegrees(longitude[k]);
}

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

// MoonRaDec of N moments; built for N = 1 and 2.
template <int N>
void MoonRaDecLanes(const DayNumber (&t)[N], const OrbitalElements (&sunElements)[N],
                    const FixedInclination& inclination, RaDec (&out)[N]);

}  // namespace tavren::detail
