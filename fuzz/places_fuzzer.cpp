// Any text as a places file of `batch`, under limits small enough that inputs
// go past them: it is refused with PlacesFileError or read into rows on
// increasing lines, no record is longer than a row may be, reading it in
// pieces of any size gives the same records, and every row that will run has
// a name that stays inside the output folder and no other row's name in any case.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/cli/places_file.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "places_fuzzer: %s\n", what);
    std::abort();
  }
}

constexpr tavren::PlacesLimits Limits{4096, 256};

// The records of `text`, or the line where the file's limit stopped them.
struct Read {
  std::vector<tavren::CsvRecord> Records;
  std::optional<int> StoppedAt;
};

Read ReadAll(std::string_view text, std::size_t piece) {
  tavren::CsvReader reader(
      [&text, piece](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, piece, text.size()});
        text.copy(buffer, n);
        text.remove_prefix(n);
        return n;
      },
      Limits);
  Read read;
  try {
    while (std::optional<tavren::CsvRecord> record = reader.Next()) {
      read.Records.push_back(std::move(*record));
    }
  } catch (const tavren::PlacesFileError& e) {
    read.StoppedAt = e.Line();
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavren;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));

  const Read whole = ReadAll(text, text.size() + 1);
  Require(whole.StoppedAt.has_value() == (text.size() > Limits.FileBytes),
          "the file's limit is not where it should be");
  int last = 0;
  for (const CsvRecord& record : whole.Records) {
    Require(record.Line > last && record.Line <= lines, "a record's line is out of order");
    last = record.Line;
    std::size_t bytes = 0;
    for (const std::string& field : record.Fields) bytes += field.size();
    Require(bytes <= Limits.RecordBytes, "a record is longer than a row may be");
  }
  const Read pieces = ReadAll(text, size > 0 ? data[0] % 7 + 1 : 1);
  Require(pieces.StoppedAt == whole.StoppedAt && pieces.Records.size() == whole.Records.size(),
          "read in pieces, the records differ");
  for (std::size_t i = 0; i < whole.Records.size(); ++i) {
    const CsvRecord& a = whole.Records[i];
    const CsvRecord& b = pieces.Records[i];
    Require(a.Line == b.Line && a.Fields == b.Fields && a.Problem == b.Problem,
            "read in pieces, a record differs");
  }

  std::vector<BatchRow> rows;
  try {
    rows = ReadPlaces(text, {}, Limits);
  } catch (const PlacesFileError& e) {
    Require(e.Line() >= 1 && e.Line() <= lines, "a places file error's line is off");
    return 0;
  }
  std::set<std::wstring> names;
  last = 1;
  for (const BatchRow& row : rows) {
    Require(row.Line > last && row.Line <= lines, "a row's line is out of order");
    last = row.Line;
    if (!row.Problem.empty()) continue;
    Require(PlaceNameProblem(row.Name).empty(), "a row runs with a refused name");
    Require(row.Name.find('/') == std::string::npos && row.Name != "." && row.Name != "..",
            "a name leaves the output folder");
    Require(names.insert(NameKey(row.Name)).second, "two rows run with one name");
    // A town's name gives the place, its zone and rules; a tz name the zone and rules.
    Require(row.Options.Place || row.Options.Tz ||
                (row.Options.Latitude && row.Options.Longitude && row.Options.Zone),
            "a row runs without a place");
  }
  return 0;
}
