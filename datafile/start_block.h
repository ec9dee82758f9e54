// The start block: "; INITS$" and the start line with the range's day
// numbers, the zone in minutes and the solstice figures.
#pragma once

#include <string>

#include "astronom/day_source.h"
#include "datafile/datafile.h"
#include "datafile/settings.h"

namespace tavren {

// Writes "; INITS$" and the start line: the day numbers of the start date, the
// end date and the start date again, the zone in minutes, then the source's
// solstice figures (SolsticeFigures), which end the line.
void WriteStartBlock(DataFile& file, const GenerationSettings& settings, const DaySource& source);

// The whole day number of 0h UT of a date (1 January 2000 is 1), in 16 bits.
Int16 WholeDayNumber(std::chrono::year_month_day date);

}  // namespace tavren
