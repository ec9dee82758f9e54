// The blocks of one run from one day source: the data file's one writer,
// whichever method computes the days.
#pragma once

#include <optional>
#include <vector>

#include "astronom/day_source.h"
#include "datafile/datafile.h"
#include "datafile/settings.h"
#include "datafile/signs_block.h"
#include "datafile/sun_block.h"
#include "datafile/threads.h"

namespace tavren {

// What the blocks of a file tell besides their bytes.
struct WrittenBlocks {
  std::optional<SunBlockFit> Sun;  // what the sun block cost, when it was written
  // The sign searches that ran out of steps, in file order; each pair is
  // written from the moment its search reached.
  std::vector<SignSearchFailure> SignFailures;
};

// Writes the start block, the sun, daylight-saving and sign blocks when their
// options are on, and the Moon block, in that order, into `file`, each from
// `source`, without checking the settings. Every block's days are queued on a
// team of up to `threads` threads (AllCores: see RunThreads) first, in file
// order, so that the later blocks are computed while this thread fits and
// writes the earlier; the bytes are the same for any count.
WrittenBlocks WriteDataFile(DataFile& file, const GenerationSettings& settings,
                            const DaySource& source, unsigned threads = AllCores);
// The same on a run's team, which the day source may have used before.
WrittenBlocks WriteDataFile(DataFile& file, const GenerationSettings& settings,
                            const DaySource& source, WorkTeam& team);

}  // namespace tavren
