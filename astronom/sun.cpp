#include "astronom/sun.h"

#include <cmath>

namespace tavren {

namespace detail {

BodyPosition SunPositionFromElements(const OrbitalElements& sunElements, DayNumber d) {
  BodyPosition p;
  p.BodyIndex = Sun;
  p.Elements = sunElements;
  const double a = sunElements.a, e = sunElements.e, w = sunElements.w, E = sunElements.E;
  const double ecl = Obliquity(d);

  const double xv = a * (CosDeg(E) - e);
  const double yv = a * (SinDeg(E) * std::sqrt(1 - e * e));
  p.Distance = std::sqrt(xv * xv + yv * yv);
  p.TrueAnomaly = ArcTan2Deg(yv, xv);

  p.EclipticLongitude = NormalizeDegrees(p.TrueAnomaly + w);
  p.EclipticLatitude = 0;
  p.Ecliptic.X = p.Distance * CosDeg(p.EclipticLongitude);
  p.Ecliptic.Y = p.Distance * SinDeg(p.EclipticLongitude);
  p.Ecliptic.Z = 0;

  p.Equatorial = RotateAboutAxis(p.Ecliptic, RadiansPerDegree * ecl, 1);
  const SphericalCoords s = RectToSpherical(p.Equatorial, 0);
  p.RightAscension = NormalizeDegrees(s.Longitude);
  p.Declination = s.Latitude;
  return p;
}

}  // namespace detail

BodyPosition SunPosition(DayNumber d) {
  return detail::SunPositionFromElements(ComputeElements(Sun, d), d);
}

}  // namespace tavren
