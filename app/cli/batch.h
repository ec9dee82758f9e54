// Many places in one go: a CSV file of places, each run as `generate` would
// run it alone and written to OUTPUT/NAME/ZAstro1.txt, on several threads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/cli_generate.h"
#include "datafile/settings.h"

namespace tavren {

// One record of CSV text and the line it starts on (1 for the first).
struct CsvRecord {
  int Line = 0;
  std::vector<std::string> Fields;
  std::string Problem;  // a quote out of place; Fields are then incomplete
};

// Splits CSV text into records: fields separated by commas, quoted fields that
// hold commas, line breaks and doubled quotes, CR LF or LF line ends, a UTF-8
// byte order mark at the start. Blank lines are no records. After a record
// with a quote out of place the reading goes on at the next line.
std::vector<CsvRecord> ReadCsvRecords(std::string_view text);

// Why `name` cannot be the folder of a place right inside the output folder
// (empty when it can): empty, longer than 255 bytes, "/" or a control byte in
// it, or a start of "." (which also keeps out "." and "..") or "-".
std::string PlaceNameProblem(std::string_view name);

// A header that no row can be read by. Line is the header's.
class PlacesFileError : public std::runtime_error {
 public:
  PlacesFileError(int line, const std::string& problem)
      : std::runtime_error(problem), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// One row of a places file.
struct BatchRow {
  int Line = 0;
  std::string Name;
  GenerateOptions Options;  // the row's texts over the command's
  std::string Problem;      // not empty: the row is not run
};

// The rows of a places file: a header naming the columns (any order, any
// case) name, then latitude, longitude and zone or tz or both, and optionally
// from, to, dst1 and dst2; then a row a place. Cells are trimmed; an empty cell
// is a text not given. A row's from and to go before `common`'s, and a row's
// own from brings its own one-year range; the block choice comes from
// `common`. Names are checked here (PlaceNameProblem, and no name twice
// without regard to ASCII case), values when the row runs. Throws
// PlacesFileError for a header without rows to read.
std::vector<BatchRow> ReadPlaces(std::string_view text, const GenerateOptions& common);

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
  std::function<void(std::size_t done, std::size_t total)> OnProgress;
};

// Runs every row without a problem on `jobs` threads (at least one; each run
// on one thread of its own unless there are fewer places than jobs) and writes
// `outputFolder`/NAME/ZAstro1.txt for each, atomically; the folder must exist.
// `defaults` are the window's settings read once, so that every row sees the
// same today. Each file has the bytes a single run writes for its row. The
// listener is called on the calling thread. Returns a report a row, in order.
std::vector<BatchReport> RunBatch(const std::vector<BatchRow>& rows,
                                  const std::filesystem::path& outputFolder,
                                  const GenerationSettings& defaults, int jobs,
                                  const BatchListener& listener = {});

}  // namespace tavren
