// The solstice figures that end the start line: sunrise and sunset on the
// December and the June day of 2000, and the figures of their day lengths.
#pragma once

#include <string>

#include "astronom/day_source.h"
#include "calendar/numbers.h"

namespace tavren {

// Fields 5 to 11 of the start line as text: sunrise and sunset (minutes of
// local standard time) of the source's December and June day of 2000, the
// sine figures of the June and the December day length, and the scale figure
// 42 / (2 + |sJ| + |sD|). BlockError when a time leaves 16 bits.
std::string SolsticeFigures(const DaySource& source);

// Fields 5 to 11 as text, from the sunrises and sunsets in minutes. A 12-hour
// day gives a sine figure of 0, a longer one a negative figure.
std::string SolsticeFields(Int16 decemberRise, Int16 decemberSet, Int16 juneRise, Int16 juneSet);

}  // namespace tavren
