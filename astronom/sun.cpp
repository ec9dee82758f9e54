/*
 * Places the Sun on its orbit from a set of orbital elements and turns that place into equatorial
 * coordinates. The full record, the bare right ascension and declination, and the longitude alone
 * begin with the same orbit step, written for N moments at once, with a single moment as its
 * one-lane case. The full record does its own rotation by the obliquity, the lane route leaves it
 * to EquatorialRaDecLanes, and the longitude needs neither.
 */
#include "astronom/sun.h"

#include <cmath>

#include "astronom/internal/pair_paths.h"

namespace tavren {

namespace {

// The Sun on its orbit: the steps every result of this file starts with.
struct SunOrbit {
  double Distance = 0;
  double TrueAnomaly = 0;
  double EclipticLongitude = 0;
};

template <int N>
inline void OnOrbitLanes(const OrbitalElements* el, SunOrbit* o) {
  double r[N], anomaly[N];
  detail::OrbitPlaceLanes<N>(el, r, anomaly);
  for (int k = 0; k < N; ++k) o[k].Distance = r[k], o[k].TrueAnomaly = anomaly[k];
  // The sum can leave the circle, so it is reduced here: an anomaly of 200 with w at 283 gives
  // 483, stored as 123.
  for (int k = 0; k < N; ++k) o[k].EclipticLongitude = NormalizeDegrees(o[k].TrueAnomaly + el[k].w);
}

inline SunOrbit OnOrbit(const OrbitalElements& el) {
  SunOrbit o;
  OnOrbitLanes<1>(&el, &o);
  return o;
}

inline RectCoords EclipticOf(const SunOrbit& o) {
  RectCoords v;
  v.X = o.Distance * CosDeg(o.EclipticLongitude);
  v.Y = o.Distance * SinDeg(o.EclipticLongitude);
  v.Z = 0;
  return v;
}

// SunRaDec of each lane from its elements.
template <int N>
inline void RaDecLanes(const DayNumber* t, const OrbitalElements* el, detail::RaDec* out) {
  SunOrbit o[N];
  OnOrbitLanes<N>(el, o);
  RectCoords v[N];
  for (int k = 0; k < N; ++k) v[k] = EclipticOf(o[k]);
  detail::EquatorialRaDecLanes<N>(t, v, out);
}

}  // namespace

namespace detail {

BodyPosition SunPositionFromElements(const OrbitalElements& sunElements, DayNumber d) {
  BodyPosition p;
  p.BodyIndex = Sun;
  p.Elements = sunElements;
  const SunOrbit o = OnOrbit(sunElements);
  p.Distance = o.Distance;
  p.TrueAnomaly = o.TrueAnomaly;
  p.EclipticLongitude = o.EclipticLongitude;
  p.EclipticLatitude = 0;
  p.Ecliptic = EclipticOf(o);

  // Axis 1 is X, the line both planes share, so X passes through unchanged.
  p.Equatorial = RotateAboutAxis(p.Ecliptic, RadiansPerDegree * Obliquity(d), 1);
  const SphericalCoords s = RectToSpherical(p.Equatorial, 0);
  // The arctangent gives (-90, 270), so -45 becomes 315 here.
  p.RightAscension = NormalizeDegrees(s.Longitude);
  p.Declination = s.Latitude;
  return p;
}

RaDec SunRaDec(const OrbitalElements& sunElements, DayNumber d) {
  RaDec out;
  RaDecLanes<1>(&d, &sunElements, &out);
  return out;
}

template <int N>
void SunRaDecLanes(const DayNumber (&t)[N], OrbitalElements (&el)[N], RaDec (&out)[N]) {
  // Must run first: it fills el, which the next call reads and the caller gets back.
  SunElementsLanes<N>(t, el);
  RaDecLanes<N>(t, el, out);
}

template void SunRaDecLanes<2>(const DayNumber (&)[2], OrbitalElements (&)[2], RaDec (&)[2]);

}  // namespace detail

double SunEclipticLongitude(DayNumber d) {
  return OnOrbit(detail::SunElements(d)).EclipticLongitude;
}

BodyPosition SunPosition(DayNumber d) {
  return detail::SunPositionFromElements(ComputeElements(Sun, d), d);
}

}  // namespace tavren
