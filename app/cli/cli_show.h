// The device reader's view of a data file, for the show and plot commands.
#pragma once

#include <string>

#include "reader/tavren_reader.h"

namespace tavren {

// The reader's result for `bytes`, the file at `path`. A file the reader
// refuses is reported as "PATH:LINE:COLUMN: problem" (ReportedFailure), in the
// decoder's words, since both accept the same files. `bytes` must outlive the
// result, which points into it.
tavren_file ParseForReader(const std::string& path, const std::string& bytes);

}  // namespace tavren
