/*
 * Turns a geocentric position into what an observer on the ground sees. The hour angle comes
 * first, since the altitude, azimuth and both parallax corrections depend on it. Horizon angles
 * use the observer's own latitude, while the shifts in right ascension and declination use the
 * geocentric latitude and rho.
 */
#include "astronom/topocentric.h"

#include "astronom/math.h"

namespace tavren {

TopocentricCoords TopocentricPosition(const BodyPosition& pos, const Observer& observer) {
  TopocentricCoords tc;
  const double lat = observer.Latitude;
  const double ra = pos.RightAscension, dec = pos.Declination, r = pos.Distance;

  // In degrees. The Moon's distance is in Earth radii, so 62.1986 gives about 0.921; other bodies
  // use the small-angle form, 0.00244 at distance 1.
  const double p = pos.BodyIndex == Moon ? ArcSinDeg(1 / r) : (8.794 / 3600) / r;  // parallax
  tc.GeocentricLatitude = lat - 0.1924 * SinDeg(2 * lat);
  const double rho = 0.99883 + 0.00167 * CosDeg(2 * lat);  // Earth radii from the centre
  tc.HourAngle = NormalizeDegrees(15 * observer.LocalSiderealTime - ra);

  const double gcLat = tc.GeocentricLatitude;
  const double cosHA = CosDeg(tc.HourAngle);
  const double g = ArcTanDeg(TanDeg(gcLat) / cosHA);  // auxiliary angle
  tc.GeocentricAltitude =
      ArcSinDeg(SinDeg(gcLat) * SinDeg(dec) + CosDeg(gcLat) * CosDeg(dec) * cosHA);

  RectCoords v = SphericalToRect(SphericalCoords{1, dec, tc.HourAngle, 0});
  v = RotateAboutAxis(v, RadiansPerDegree * (90 - lat), 2);
  const SphericalCoords s = RectToSpherical(v, 0);
  // The rotated vector counts longitude from south; adding 180 makes north 0.
  tc.Azimuth = NormalizeDegrees(s.Longitude + 180);
  tc.Altitude = s.Latitude;
  tc.Altitude = tc.Altitude - p * CosDeg(tc.Altitude);

  tc.TopocentricRightAscension = ra - p * rho * CosDeg(gcLat) * SinDeg(tc.HourAngle) / CosDeg(dec);
  const double sinG = SinDeg(g);
  // At latitude 0 both sines vanish. There g is 0 too, so sin(g - dec) becomes -sin(dec), which
  // turns the minus into a plus.
  if (sinG != 0) {
    tc.TopocentricDeclination = dec - p * rho * SinDeg(gcLat) * SinDeg(g - dec) / sinG;
  } else {
    // sin(gcLat) / sin(g) tends to cos(HourAngle) as the latitude goes to 0.
    tc.TopocentricDeclination = dec + p * rho * cosHA * SinDeg(dec);
  }
  return tc;
}

}  // namespace tavren
