// The blocks of one run from one day source: the data file's one writer,
// whichever method computes the days.
#pragma once

#include <optional>

#include "astronom/day_source.h"
#include "datafile/datafile.h"
#include "datafile/settings.h"
#include "datafile/signs_block.h"
#include "datafile/sun_block.h"
#include "datafile/threads.h"

namespace tavren {

// Writes the start block, the sun, daylight-saving and sign blocks when their
// options are on, and the Moon block, in that order, into `file`, each from
// `source`, without checking the settings; returns what the sun block cost
// when it was written. Every block's days are queued on a team of up to
// `threads` threads (AllCores: see RunThreads) first, in file order, so that
// the later blocks are computed while this thread fits and writes the earlier;
// the bytes are the same for any count. `onSignFailure` hears of a sign
// search that ran out of steps, on the calling thread; the run goes on.
std::optional<SunBlockFit> WriteDataFile(DataFile& file, const GenerationSettings& settings,
                                         const DaySource& source,
                                         const SignFailureHandler& onSignFailure = {},
                                         unsigned threads = AllCores);

}  // namespace tavren
