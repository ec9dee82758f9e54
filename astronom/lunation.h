// The Moon's age and the new and full Moons around a moment.
#pragma once

#include "calendar/daynumber.h"

namespace tavren {

inline constexpr double SynodicMonth = 29.530588853;  // days

struct LunationInfo {
  double Age = 0;          // days since the last new Moon, [0, SynodicMonth)
  double NewMoon = 0;      // Julian Day of that new Moon
  double NextNewMoon = 0;  // Julian Day of the next one
  double FullMoon = 0;     // Julian Day of the full Moon between them
};

// The lunation at day number d, from the Moon's elongation e (degrees, 0 to
// 180) and the side of the Sun it stands on (the difference of the ecliptic
// longitudes in [0, 360)): east of the Sun, waxing, Age = e / 360 synodic
// months; west of it, waning, Age = (360 - e) / 360. So the age runs from 0 at
// new Moon through half a month at full Moon to a whole month. The elongation
// counts the Moon's latitude too, so it stays a few degrees from 0 near a new
// Moon and from 180 near a full Moon: the age skips up to about 0.8 day at
// both, from a little below a month to a little above 0, and across the half.
// NewMoon = Julian Day of d less the age; FullMoon = NewMoon + half a month,
// NextNewMoon = NewMoon + a month.
LunationInfo Lunation(DayNumber d);

}  // namespace tavren
