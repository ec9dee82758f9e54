#pragma once

#include "datafile/datafile.h"
#include "datafile/parallel.h"
#include "datafile/segments.h"
#include "datafile/settings.h"

namespace tavren {

// The table of 367 days from 1 March 2000 for the settings' place and zone,
// its rows computed on up to `threads` threads (see RunThreads). Throws
// BlockError when an event's iteration did not settle.
SunTable BuildSunTable(const GenerationSettings& settings, unsigned threads = AllCores);

// Builds the table for the settings' place and zone, fits it with a tolerance
// raised one minute a step until fewer than 20 pieces suffice, writes the block.
void WriteSunBlock(DataFile& file, const GenerationSettings& settings, unsigned threads = AllCores);

}  // namespace tavren
