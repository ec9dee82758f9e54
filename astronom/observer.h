// The observing place and its local sidereal time.
#pragma once

#include "astronom/place.h"
#include "calendar/daynumber.h"
#include "calendar/numbers.h"

namespace tavren {

struct Observer {
  double Latitude = 0;           // geographic, degrees, north positive
  double Longitude = 0;          // geographic, degrees, east positive
  Int16 Reserved = 0;            // no routine sets or reads it
  double LocalSiderealTime = 0;  // hours, [0, 24)
};

// The observer at the place in decimal degrees, with the local sidereal time
// at day number d. Greenwich sidereal time is taken at 0h of the day d
// truncated toward zero and advanced at 360 degrees per day of the fraction,
// which is negative for negative day numbers that are not whole.
Observer MakeObserver(DayNumber d, const Place& place);

}  // namespace tavren
