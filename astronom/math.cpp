/*
 * Turns vectors into a distance and angles, back again, and about an axis; chained, the steps
 * carry an ecliptic place to equatorial angles.
 */
#include "astronom/math.h"

#include <cmath>

namespace tavren {

SphericalCoords RectToSpherical(RectCoords v, Int16 inRadians) {
  SphericalCoords s;
  const double xy2 = v.X * v.X + v.Y * v.Y;
  s.Distance = std::sqrt(xy2 + v.Z * v.Z);
  const double xy = std::sqrt(xy2);
  if (inRadians != 0) {
    s.Longitude = ArcTan2(v.Y, v.X);
    // xy is never negative, so ArcTan2 adds no half turn here and the latitude stays within a
    // quarter turn of zero; the longitude can reach three quarters and is not reduced.
    s.Latitude = ArcTan2(v.Z, xy);
  } else {
    s.Longitude = ArcTan2Deg(v.Y, v.X);
    s.Latitude = ArcTan2Deg(v.Z, xy);
  }
  s.InRadians = inRadians;
  return s;
}

RectCoords SphericalToRect(SphericalCoords s) {
  double cosLon, sinLon, cosLat, sinLat;
  if (s.InRadians != 0) {
    cosLon = std::cos(s.Longitude);
    sinLon = std::sin(s.Longitude);
    cosLat = std::cos(s.Latitude);
    sinLat = std::sin(s.Latitude);
  } else {
    cosLon = CosDeg(s.Longitude);
    sinLon = SinDeg(s.Longitude);
    cosLat = CosDeg(s.Latitude);
    sinLat = SinDeg(s.Latitude);
  }
  RectCoords v;
  v.X = s.Distance * cosLon * cosLat;
  v.Y = s.Distance * sinLon * cosLat;
  v.Z = s.Distance * sinLat;
  return v;
}

RectCoords RotateAboutAxis(RectCoords v, double angleRadians, Int16 axis) {
  RectCoords r;
  const double c = std::cos(angleRadians);
  const double s = std::sin(angleRadians);
  switch (axis) {
    case 1:
      r.X = v.X;
      // EquatorialRaDecLanes repeats these products and sums to match to the last bit, so neither
      // may change alone.
      r.Y = v.Y * c - v.Z * s;
      r.Z = v.Y * s + v.Z * c;
      break;
    case 2:
      r.X = v.X * c - v.Z * s;
      r.Y = v.Y;
      r.Z = v.X * s + v.Z * c;
      break;
    default:
      break;
  }
  return r;
}

}  // namespace tavren
