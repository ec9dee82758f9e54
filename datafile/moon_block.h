#pragma once

#include "datafile/datafile.h"
#include "datafile/parallel.h"
#include "datafile/settings.h"

namespace tavren {

// The header with the day count of the range (0 when `wantMoonTimes` is off)
// and, when it is on, one line a day from the start date with the Moon's rise
// and set in minutes of local standard time. A rise before the day's start is
// replaced by the next day's rise + 24 h, a set after its end by the previous
// day's set - 24 h. The days are computed on up to `threads` threads (see
// RunThreads).
void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes,
                    unsigned threads = AllCores);

}  // namespace tavren
