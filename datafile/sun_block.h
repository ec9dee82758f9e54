#pragma once

#include "datafile/datafile.h"
#include "datafile/parallel.h"
#include "datafile/segments.h"
#include "datafile/settings.h"

namespace tavren {

// The table of 367 days from 1 March 2000 for the settings' place and zone,
// its rows computed on up to `threads` threads (see RunThreads), and in
// `happens`, when given, which of its times are of events that occur. Throws
// BlockError when an event's iteration did not settle.
SunTable BuildSunTable(const GenerationSettings& settings, unsigned threads = AllCores,
                       SunEventDays* happens = nullptr);

// What the written pieces cost: how far the times a reader takes from them
// lie from the daily times, on the days the events occur.
struct SunBlockFit {
  int ToleranceMinutes = 0;  // the first whole tolerance that gave fewer than 20 pieces
  int SegmentCount = 0;
  double RiseSetDifferenceMinutes = 0;   // sunrise, sunset and their midpoint
  double TwilightDifferenceMinutes = 0;  // the eight twilight times
};

// Builds the table for the settings' place and zone, fits it with a tolerance
// raised one minute a step until fewer than 20 pieces suffice, writes the
// block and returns what the fit cost.
SunBlockFit WriteSunBlock(DataFile& file, const GenerationSettings& settings,
                          unsigned threads = AllCores);

}  // namespace tavren
