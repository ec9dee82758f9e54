// The Moon block: the header with the day count of the range, then the
// Moon's rise and set for each day as a day source's Moon line gives them.
#pragma once

#include <chrono>
#include <exception>
#include <vector>

#include "astronom/day_source.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/settings.h"
#include "datafile/threads.h"

namespace tavren {

// The header with the day count of the range (0 when `wantMoonTimes` is off)
// and, when it is on, one line a day from the start date with the reference
// method's Moon rise and set in minutes of local standard time. A rise before
// the day's start is replaced by the next day's rise + 24 h, a set after its
// end by the previous day's set - 24 h. The days are computed on up to
// `threads` threads (see RunThreads).
void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes,
                    unsigned threads = AllCores);

// The minutes a line holds for a time in hours: 60 times, rounded, and with
// `onTheirDay` a time in the day's last half minute or the half minute before
// it kept at 23:59 of its day.
double MoonLineMinutes(double hours, bool onTheirDay);

}  // namespace tavren
