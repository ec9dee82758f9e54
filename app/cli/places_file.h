// The places file of `batch`: CSV text with a header row, one place a row,
// read a row at a time into the texts of each place's run, so that memory
// does not grow with the file. Nothing here touches the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

// How much a places file may hold: far more than any list of places needs,
// and little enough that reading it cannot exhaust the memory.
struct PlacesLimits {
  std::size_t FileBytes = std::size_t{64} << 20;
  std::size_t RecordBytes = std::size_t{64} << 10;  // a row, line breaks in quotes included
};

// Gives up to `size` bytes of the input into `buffer`, 0 at its end; throws
// for a failed read.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// A source that gives `text`, which must outlive it.
ByteSource TextSource(std::string_view text);

// Splits CSV text into records, one at a time: fields separated by commas,
// quoted fields that hold commas, line breaks and doubled quotes, CR LF or LF
// line ends, a UTF-8 byte order mark at the start. Blank lines are no records.
// After a record with a quote out of place, or one longer than the limit, the
// reading goes on at the next line.
class CsvReader {
 public:
  explicit CsvReader(ByteSource source, PlacesLimits limits = {});

  // The next record, none at the end. Throws PlacesFileError on the line it
  // has reached once the input goes on past the limit of a file.
  std::optional<CsvRecord> Next();

  // The bytes read so far.
  std::size_t BytesRead() const { return read_; }

 private:
  bool Fill();
  std::size_t ScanRecordEnd(std::size_t& scanned, bool& quoted) const;
  // Moves past `bytes` of the buffer: the one place that counts lines.
  void Advance(std::size_t bytes);

  ByteSource source_;
  PlacesLimits limits_;
  std::string buffer_;
  std::size_t at_ = 0;  // the first byte in buffer_ not yet read into a record
  std::size_t read_ = 0;
  bool ended_ = false;
  bool skipping_ = false;  // the rest of a line that was too long
  int line_ = 1;
};

// All records of `text` at once.
std::vector<CsvRecord> ReadCsvRecords(std::string_view text, PlacesLimits limits = {});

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

// The key by which two names are the same place: each character in lower
// case as Unicode maps it ("École" and "école" are one, as are "ΑΘΉΝΑ" and
// "αθήνα"). Letters that only a full case folding joins ("Straße" and
// "STRASSE") and two spellings of one accented letter stay apart. A byte
// that is no UTF-8 stands for itself.
std::wstring NameKey(std::string_view name);

// The names seen, by NameKey, with the line of each: the one thing a places
// file's reading keeps for every row, so kept small (about 30 bytes a name of
// a few letters) in one table without a node a name.
class NameTable {
 public:
  // The line of an earlier name with this key, or none after adding it on `line`.
  std::optional<int> Add(const std::wstring& key, int line);

 private:
  struct Entry {
    std::uint32_t Offset, Length;  // in keys_
    int Line;
  };
  bool Same(const Entry& entry, std::string_view key) const;
  void Grow();

  std::string keys_;  // each key a character at a time, 7 bits a byte
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // 1 + an entry's index; 0 for none
};

// The rows of a places file, read one at a time: a header naming the columns
// (any order, any case) name, then latitude, longitude and zone or tz or
// both, and optionally from, to, dst1, dst2 and method; then a row a place.
// Cells are trimmed; an empty cell is a text not given. A row's from and to go
// before `common`'s, and a row's own from brings its own one-year range; a
// row's method goes before `common`'s; the block choice comes from `common`. Names are checked here
// (PlaceNameProblem, and no NameKey twice), values when the row runs. Throws PlacesFileError for a
// header without rows to read, and as CsvReader does.
class PlacesReader {
 public:
  // Reads the header.
  PlacesReader(ByteSource source, const GenerateOptions& common, PlacesLimits limits = {});

  std::optional<BatchRow> Next();

  // Whether a row may name a zone of the tz database.
  bool HasTzColumn() const;
  std::size_t BytesRead() const { return csv_.BytesRead(); }

 private:
  CsvReader csv_;
  GenerateOptions common_;
  std::vector<int> index_;  // the field of each column, -1 when missing
  std::size_t fields_ = 0;  // in the header
  NameTable names_;
};

// All rows of `text` at once.
std::vector<BatchRow> ReadPlaces(std::string_view text, const GenerateOptions& common,
                                 PlacesLimits limits = {});

}  // namespace tavren
