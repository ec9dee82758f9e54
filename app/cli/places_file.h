// The places file of `batch`: CSV text with a header row, one place a row,
// read into the texts of each place's run. Nothing here touches the disk.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/cli_generate.h"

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
// from, to, dst1, dst2 and method; then a row a place. Cells are trimmed; an empty cell
// is a text not given. A row's from and to go before `common`'s, and a row's
// own from brings its own one-year range; a row's method goes before
// `common`'s; the block choice comes from `common`. Names are checked here (PlaceNameProblem, and
// no name twice without regard to ASCII case), values when the row runs. Throws PlacesFileError for
// a header without rows to read.
std::vector<BatchRow> ReadPlaces(std::string_view text, const GenerateOptions& common);

}  // namespace tavren
