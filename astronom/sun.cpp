#include "astronom/sun.h"

#include <cmath>

namespace tavren {

namespace {

// The Sun on its orbit: the steps every result of this file starts with.
struct SunOrbit {
  double Distance = 0;
  double TrueAnomaly = 0;
  double EclipticLongitude = 0;
};

inline SunOrbit OnOrbit(const OrbitalElements& el) {
  const double a = el.a, e = el.e, E = el.E;
  const double xv = a * (CosDeg(E) - e);
  const double yv = a * (SinDeg(E) * std::sqrt(1 - e * e));
  SunOrbit o;
  o.Distance = std::sqrt(xv * xv + yv * yv);
  o.TrueAnomaly = ArcTan2Deg(yv, xv);
  o.EclipticLongitude = NormalizeDegrees(o.TrueAnomaly + el.w);
  return o;
}

inline RectCoords EclipticOf(const SunOrbit& o) {
  RectCoords v;
  v.X = o.Distance * CosDeg(o.EclipticLongitude);
  v.Y = o.Distance * SinDeg(o.EclipticLongitude);
  v.Z = 0;
  return v;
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

  p.Equatorial = RotateAboutAxis(p.Ecliptic, RadiansPerDegree * Obliquity(d), 1);
  const SphericalCoords s = RectToSpherical(p.Equatorial, 0);
  p.RightAscension = NormalizeDegrees(s.Longitude);
  p.Declination = s.Latitude;
  return p;
}

RaDec SunRaDec(const OrbitalElements& sunElements, DayNumber d) {
  const RectCoords equatorial =
      RotateAboutAxis(EclipticOf(OnOrbit(sunElements)), RadiansPerDegree * Obliquity(d), 1);
  const SphericalCoords s = RectToSpherical(equatorial, 0);
  return {NormalizeDegrees(s.Longitude), s.Latitude};
}

double SunEclipticLongitude(DayNumber d) {
  const OrbitalElements el = SunElements(d);
  const double a = el.a, e = el.e, E = el.E;
  const double xv = a * (CosDeg(E) - e);
  const double yv = a * (SinDeg(E) * std::sqrt(1 - e * e));
  return NormalizeDegrees(ArcTan2Deg(yv, xv) + el.w);
}

}  // namespace detail

BodyPosition SunPosition(DayNumber d) {
  return detail::SunPositionFromElements(ComputeElements(Sun, d), d);
}

}  // namespace tavren
