// The precise method's rises, sets and twilights, from a Sky.
//
// Altitudes are those of an observer at sea level on the WGS84 ellipsoid,
// topocentric, above the geodetic horizon. The Sun's events are its centre
// at the altitudes of DayEventAltitudes (-0.833 degrees for sunrise and
// sunset, which holds refraction and the semidiameter); the Moon rises and
// sets when its upper limb, with its topocentric semidiameter, stands at the
// horizon under standard refraction of 34'. Times are hours of the zone
// `zone` (whole hours east of UT) from 0h of the date in that zone, on the
// moment grid (sky.h).
#pragma once

#include <chrono>
#include <vector>

#include "astronom/day_source.h"
#include "astronom/riseset.h"
#include "calendar/numbers.h"
#include "precise/sky.h"

namespace tavren::precise {

inline constexpr double MoonRadiusKm = 1737.4;
inline constexpr double StandardRefraction = 34.0 / 60;  // degrees at the horizon

// The observing place: geodetic latitude and east longitude, degrees.
struct Location {
  double Latitude = 0;
  double Longitude = 0;
};

// The topocentric altitude of the body's centre, degrees, without refraction.
double Altitude(const Sky& sky, Body body, DayNumber ut, const Location& place);

// The altitude of the Moon's centre at which it rises and sets: -34' less
// its topocentric semidiameter.
double MoonHorizonAltitude(const Sky& sky, DayNumber ut, const Location& place);

// The UT day number of 0h of `date` in the zone.
DayNumber ZoneMidnight(std::chrono::year_month_day date, Int16 zone);

// The Sun's twelve events of the date in the shape of the reference method's
// (DayEventAltitudes): each rise the last crossing before the Sun's upper
// culmination nearest noon of the date, each set the first after it, Transit
// that culmination. Where an altitude is not crossed, Outcome says whether the
// Sun stays above it (AlwaysAbove; Time is then the moment of its lowest point
// before that culmination for a rise, after it for a set) or below it
// (AlwaysBelow; Time is the moment of its highest point), so that a column of
// times runs on without a jump into the days that have no event.
DayEvents SunDayEvents(const Sky& sky, std::chrono::year_month_day date, const Location& place,
                       Int16 zone);

// Every moonrise and moonset on the date, in order: hours 0 <= t < 24.
struct MoonCrossings {
  std::vector<double> Rises, Sets;
};
MoonCrossings MoonDayEvents(const Sky& sky, std::chrono::year_month_day date, const Location& place,
                            Int16 zone);

// What the date holds for a Moon line: its first rise and set and its last
// set (MoonDayEvents). Without a rise or set the event is at 12 + zone hours,
// its outcome AlwaysAbove or AlwaysBelow as the Moon stands at noon.
MoonDay MoonDayOf(const Sky& sky, std::chrono::year_month_day date, const Location& place,
                  Int16 zone);

}  // namespace tavren::precise
