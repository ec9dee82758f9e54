/*
 * Fills an observer from a place, deriving the sidereal time from the Sun's mean longitude.
 */
#include "astronom/observer.h"

#include <cmath>

#include "astronom/elements.h"
#include "astronom/math.h"

namespace tavren {

Observer MakeObserver(DayNumber d, const Place& place) {
  Observer o;
  o.Latitude = place.LatitudeDegrees();
  o.Longitude = place.LongitudeDegrees();
  const double d0 = std::trunc(d);
  const double gmst0 = NormalizeDegrees(ComputeElements(Sun, d0).L + 180);
  // At d = -0.25 the fraction takes off 90 degrees; dividing by 15 gives hours.
  o.LocalSiderealTime = NormalizeDegrees(gmst0 + 360 * (d - d0) + o.Longitude) / 15;
  return o;
}

}  // namespace tavren
