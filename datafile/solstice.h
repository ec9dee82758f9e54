// The solstice figures that end the start line: sunrise and sunset on the
// December and the June day of 2000, and the figures of their day lengths.
#pragma once

#include <string>

#include "calendar/numbers.h"
#include "datafile/datafile.h"
#include "datafile/settings.h"

namespace tavren {

// Fields 5 to 11 of the start line, then "$" and the line end: sunrise and
// sunset (minutes of local standard time) of the December and the June day of
// 2000, the sine figures of the June and the December day length, and the
// scale figure 42 / (2 + |sJ| + |sD|). The zone's hour count is added to the
// day numbers as whole days, so zone +1 computes 23 December and 22 June.
void WriteSolsticeFigures(DataFile& file, const GenerationSettings& settings);

// Fields 5 to 11 as text, from the sunrises and sunsets in minutes. A 12-hour
// day gives a sine figure of 0, a longer one a negative figure.
std::string SolsticeFields(Int16 decemberRise, Int16 decemberSet, Int16 juneRise, Int16 juneSet);

}  // namespace tavren
