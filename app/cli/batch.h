// Many places in one go: a CSV file of places, each run as `generate` would
// run it alone and written to OUTPUT/NAME/ZAstro1.txt, on several threads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/places_file.h"
#include "datafile/settings.h"

namespace tavren {

// What became of one row.
struct BatchReport {
  int Line = 0;
  bool Written = false;
  // The row's problem when it was not written, else the notes of its run (what
  // tz filled, a sign search that ran out of steps); without "FILE:LINE: ".
  std::vector<std::string> Messages;
};

struct BatchListener {
  // Each row's report in line order, as soon as the rows before it are done.
  std::function<void(const BatchReport&)> OnReport;
  // The number of rows done, about ten times a second while the runs go on.
  std::function<void(std::size_t done)> OnProgress;
};

// Where the rows come from, one at a time.
struct BatchSource {
  // The next row, none at the end; called on one thread at a time. What it
  // throws stops the batch once the rows begun are done and reported, and is
  // thrown again by RunBatch.
  std::function<std::optional<BatchRow>()> Next;
  // Whether a row may name a zone of the tz database, which is then loaded
  // once for all the threads.
  bool MayUseZones = true;
};

struct BatchTotals {
  std::size_t Written = 0, Failed = 0;
};

// Runs every row without a problem on `jobs` threads (at least one; each run
// on one thread of its own unless there are fewer places than jobs) and writes
// `outputFolder`/NAME/ZAstro1.txt for each, atomically and only inside that
// folder: a symbolic link at NAME or at the file is refused, and a row whose
// run fails leaves no folder. The output folder must exist. `defaults` are the
// window's settings read once, so that every row sees the same today. Each
// file has the bytes a single run writes for its row. The rows are read as
// the threads take them, so memory stays the same for any number of rows.
// The listener is called on the calling thread.
// SIGINT, SIGTERM, SIGHUP or SIGQUIT stop the run once the files being written
// are whole, then take their course; when the program lives on (a handler) the
// run throws "interrupted". An ignored one changes nothing.
BatchTotals RunBatch(const BatchSource& source, const std::filesystem::path& outputFolder,
                     const GenerationSettings& defaults, int jobs,
                     const BatchListener& listener = {});

// The same for the rows of a vector.
BatchTotals RunBatch(const std::vector<BatchRow>& rows, const std::filesystem::path& outputFolder,
                     const GenerationSettings& defaults, int jobs,
                     const BatchListener& listener = {});

}  // namespace tavren
