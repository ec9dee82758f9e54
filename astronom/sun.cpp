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

void SunRaDecPair(const DayNumber (&t)[2], OrbitalElements (&el)[2], RaDec (&out)[2]) {
  // Each line below is a step of SunElements, OnOrbit, EclipticOf,
  // RotateAboutAxis, RectToSpherical or SunRaDec, for moment 0, then 1.
  constexpr int N = 2;
  for (int k = 0; k < N; ++k) el[k] = SunMeanElements(t[k]);
  double sinM[N], cosM[N];
  for (int k = 0; k < N; ++k) sinM[k] = SinDeg(el[k].M), cosM[k] = CosDeg(el[k].M);
  for (int k = 0; k < N; ++k) {
    const double M = el[k].M, e = el[k].e;
    el[k].E = NormalizeDegrees(M + DegreesPerRadian * e * sinM[k] * (1 + e * cosM[k]));
  }
  double r[N], anomaly[N];
  detail::OrbitPlacePair(el, r, anomaly);
  SunOrbit o[N];
  for (int k = 0; k < N; ++k) o[k].Distance = r[k], o[k].TrueAnomaly = anomaly[k];
  for (int k = 0; k < N; ++k) o[k].EclipticLongitude = NormalizeDegrees(o[k].TrueAnomaly + el[k].w);
  RectCoords v[N];
  for (int k = 0; k < N; ++k) v[k] = EclipticOf(o[k]);
  EquatorialRaDecPair(t, v, out);
}

void EquatorialRaDecPair(const DayNumber (&t)[2], const RectCoords (&v)[2], RaDec (&out)[2]) {
  constexpr int N = 2;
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

}  // namespace detail

double SunEclipticLongitude(DayNumber d) {
  const OrbitalElements el = detail::SunElements(d);
  const double a = el.a, e = el.e, E = el.E;
  const double xv = a * (CosDeg(E) - e);
  const double yv = a * (SinDeg(E) * std::sqrt(1 - e * e));
  return NormalizeDegrees(ArcTan2Deg(yv, xv) + el.w);
}

BodyPosition SunPosition(DayNumber d) {
  return detail::SunPositionFromElements(ComputeElements(Sun, d), d);
}

}  // namespace tavren
