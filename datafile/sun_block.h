#pragma once

#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/parallel.h"
#include "datafile/segments.h"
#include "datafile/settings.h"

namespace tavren {

// The table of 367 days from 1 March 2000 for the settings' place and zone,
// its rows queued on a team when made; Table() waits for them.
class SunTableJob {
 public:
  SunTableJob(const GenerationSettings& settings, WorkTeam& team);
  SunTableJob(const SunTableJob&) = delete;
  SunTableJob& operator=(const SunTableJob&) = delete;

  // Throws BlockError for the first row, in order, where an event's iteration
  // did not settle.
  SunTable Table();

 private:
  const GenerationSettings settings_;
  const DayNumber first_;  // noon UT of 1 March 2000
  SunTable table_{};
  WorkTeam::JobHandle rows_;  // last: the rows stop before the table goes
};

// The table's rows computed on up to `threads` threads (see RunThreads).
SunTable BuildSunTable(const GenerationSettings& settings, unsigned threads = AllCores);

// Fits the table with a tolerance raised one minute a step until fewer than 20
// pieces suffice, writes the block.
void WriteSunBlock(DataFile& file, const SunTable& table);

// Builds the table for the settings' place and zone and writes the block.
void WriteSunBlock(DataFile& file, const GenerationSettings& settings, unsigned threads = AllCores);

}  // namespace tavren
