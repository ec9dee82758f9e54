// The moments at which the Sun's apparent longitude reaches a multiple of 30
// degrees that every run asks for whatever its settings: the sign block's
// 372 searches (from noon UT of the 1st of March to February of each year
// 2000 to 2030) and the solstices of 2000. They are computed once, by
// SunLongitudeMoment, when the library is built (tools/sun_longitude_table.cpp)
// rather than in every run.
#pragma once

#include <span>

#include "calendar/daynumber.h"

namespace tavren::precise {

struct SunLongitudeEntry {
  int From = 0;    // the whole day number the search starts on
  int Target = 0;  // degrees, a multiple of 30
  DayNumber Moment = 0;
};

// The table, in order of From and then Target.
std::span<const SunLongitudeEntry> SunLongitudeTable();

// SunLongitudeMoment(target, from) for a whole day number `from`: the
// table's moment where it holds one, otherwise computed.
DayNumber KnownSunLongitudeMoment(double target, DayNumber from);

}  // namespace tavren::precise
