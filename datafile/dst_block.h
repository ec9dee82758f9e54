// The daylight-saving block: for each of the two rules, the day of the March
// year on which it changes the clock in every year from 2000 to 2030.
#pragma once

#include <chrono>

#include "datafile/datafile.h"
#include "datafile/settings.h"

namespace tavren {

// Days from the latest 1 March on or before the date: 1 March 0, 31 December
// 305, 28 February 364, 29 February 365.
Int16 DaysSinceMarch1(std::chrono::year_month_day date);

// One rule's line: the smallest day of the March year on which it falls in 2000
// to 2030, its two hours, and each year's offset from that base.
void WriteDstRule(DataFile& file, const ClockRule& rule);

// The header line and the lines of rule 0 and rule 1.
void WriteDstBlock(DataFile& file, const GenerationSettings& settings);

}  // namespace tavren
