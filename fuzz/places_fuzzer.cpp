// Any text as a places file of `batch`: it is refused with PlacesFileError or
// read into rows on increasing lines, and every row that will run has a name
// that stays inside the output folder and no other row's name in any case.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

std::string Folded(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavren;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));

  int last = 0;
  for (const CsvRecord& record : ReadCsvRecords(text)) {
    Require(record.Line > last && record.Line <= lines, "a record's line is out of order");
    last = record.Line;
  }

  std::vector<BatchRow> rows;
  try {
    rows = ReadPlaces(text, {});
  } catch (const PlacesFileError& e) {
    Require(e.Line() >= 1 && e.Line() <= lines, "a header error's line is off");
    return 0;
  }
  std::set<std::string> names;
  last = 1;
  for (const BatchRow& row : rows) {
    Require(row.Line > last && row.Line <= lines, "a row's line is out of order");
    last = row.Line;
    if (!row.Problem.empty()) continue;
    Require(PlaceNameProblem(row.Name).empty(), "a row runs with a refused name");
    Require(row.Name.find('/') == std::string::npos && row.Name != "." && row.Name != "..",
            "a name leaves the output folder");
    Require(names.insert(Folded(row.Name)).second, "two rows run with one name");
    Require(row.Options.Tz || (row.Options.Latitude && row.Options.Longitude && row.Options.Zone),
            "a row runs without a place");
  }
  return 0;
}
