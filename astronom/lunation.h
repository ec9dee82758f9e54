// The Moon's age and the new and full Moons around a moment.
#pragma once

#include "calendar/daynumber.h"

namespace tavren {

inline constexpr double SynodicMonth = 29.530588853;  // days

struct LunationInfo {
  double Age = 0;          // days since the last new Moon
  double NewMoon = 0;      // Julian Day of that new Moon
  double NextNewMoon = 0;  // Julian Day of the next one
  double FullMoon = 0;     // Julian Day of the full Moon after NewMoon; 0 when not set
};

// The lunation at day number d, from the Moon's elongation e (degrees, 0 to
// 180): Age = (360 - e) / 360 synodic months, so it runs from half a month at
// e = 180 to a whole month as e goes to 0 on either side of the Sun, and is 0
// at an exact conjunction. FullMoon is NewMoon + half a month whenever the age
// is above half a month, and 0 otherwise.
LunationInfo Lunation(DayNumber d);

}  // namespace tavren
