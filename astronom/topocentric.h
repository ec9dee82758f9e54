// Horizontal coordinates and the parallax correction for an observer on the
// Earth's surface.
#pragma once

#include "astronom/observer.h"
#include "astronom/sun.h"

namespace tavren {

// All degrees.
struct TopocentricCoords {
  double HourAngle = 0;                  // local hour angle, [0, 360)
  double GeocentricAltitude = 0;         // spherical formula, geocentric latitude, no parallax
  double Azimuth = 0;                    // from north through east, [0, 360)
  double Altitude = 0;                   // geographic latitude, corrected for parallax
  double GeocentricLatitude = 0;         // of the observer
  double TopocentricRightAscension = 0;  // not reduced to [0, 360)
  double TopocentricDeclination = 0;
};

// The body of `pos` (a geocentric record: SunPosition, or BodyPositionOf with
// the geocentric step) seen by `observer` (made for the same moment: its
// Latitude and LocalSiderealTime are read). The parallax is arcsin(1 / r) for
// the Moon (r in Earth radii) and 8.794 seconds of arc over Distance for any
// other body. At latitude 0, where the declination formula is 0 / 0, the
// TopocentricDeclination is its limit, Dec + p rho cos(HourAngle) sin(Dec).
TopocentricCoords TopocentricPosition(const BodyPosition& pos, const Observer& observer);

}  // namespace tavren
