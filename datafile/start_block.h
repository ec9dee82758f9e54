// The start block: "; INITS$" and the start line with the range's day
// numbers, the zone in minutes and the solstice figures.
#pragma once

#include <string>

#include "datafile/datafile.h"
#include "datafile/settings.h"

namespace tavren {

// Writes "; INITS$" and the start line: the day numbers of the start date, the
// end date and the start date again, the zone in minutes, then the solstice
// figures, which end the line.
void WriteStartBlock(DataFile& file, const GenerationSettings& settings);

// The same with solstice figures computed by another method: fields 5 to 11
// as SolsticeFields gives them.
void WriteStartBlock(DataFile& file, const GenerationSettings& settings,
                     const std::string& solsticeFields);

// The whole day number of 0h UT of a date (1 January 2000 is 1), in 16 bits.
Int16 WholeDayNumber(std::chrono::year_month_day date);

}  // namespace tavren
