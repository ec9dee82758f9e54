#include "app/cli/places_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>

#include "app/settings_text.h"

namespace tavren {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::vector<CsvRecord> ReadCsvRecords(std::string_view t) {
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  const std::size_t n = t.size();
  const auto atLineEnd = [&](std::size_t i) {
    return t[i] == '\n' || (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n');
  };
  std::vector<CsvRecord> records;
  std::size_t i = 0;
  int line = 1;
  // Past the end of the line that holds `from`.
  const auto skipLine = [&](std::size_t from) {
    const std::size_t end = t.find('\n', from);
    i = end == std::string_view::npos ? n : end + 1;
  };
  while (i < n) {
    std::size_t j = i;
    while (j < n && IsBlank(t[j])) ++j;
    if (j == n || atLineEnd(j)) {
      skipLine(j);
      ++line;
      continue;
    }
    CsvRecord record;
    record.Line = line;
    const std::size_t start = i;
    for (;;) {
      std::string field;
      j = i;
      while (j < n && IsBlank(t[j])) ++j;
      if (j < n && t[j] == '"') {
        i = j + 1;
        bool closed = false;
        while (i < n) {
          if (t[i] == '"') {
            if (i + 1 < n && t[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (t[i] == '\n') ++line;
          field += t[i++];
        }
        if (!closed) {
          // Most likely a stray quote: the lines after it are rows of their own.
          record.Problem = "a quoted field is not closed";
          line = record.Line + 1;
          skipLine(start);
          break;
        }
        while (i < n && IsBlank(t[i])) ++i;
        if (i < n && t[i] != ',' && !atLineEnd(i)) {
          record.Problem = "text after the closing quote of a field";
          skipLine(i);
          ++line;
          break;
        }
      } else {
        while (i < n && t[i] != ',' && !atLineEnd(i) && t[i] != '"') field += t[i++];
        if (i < n && t[i] == '"') {
          record.Problem = "a quote inside a field (quote the whole field and double its quotes)";
          skipLine(i);
          ++line;
          break;
        }
      }
      record.Fields.push_back(std::move(field));
      if (i == n) break;
      if (t[i] == ',') {
        ++i;
        continue;
      }
      i += t[i] == '\r' ? 2 : 1;
      ++line;
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::string PlaceNameProblem(std::string_view name) {
  if (name.empty()) return "empty";
  if (name.size() > 255) {
    return std::to_string(name.size()) + " bytes, more than a folder name can hold (255)";
  }
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char shown[8];
      std::snprintf(shown, sizeof shown, "0x%02X", byte);
      return std::string("contains the control byte ") + shown;
    }
  }
  if (name.find('/') != std::string_view::npos) return Quoted(name) + " contains \"/\"";
  if (name == "." || name == "..") return Quoted(name) + " is not a folder of its own";
  if (name.front() == '.') return Quoted(name) + " starts with \".\" (a hidden folder)";
  if (name.front() == '-') return Quoted(name) + " starts with \"-\" (read as an option)";
  return "";
}

namespace {

enum Column { Name, Latitude, Longitude, Zone, Tz, From, To, Dst1, Dst2, Method, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "name", "latitude", "longitude", "zone", "tz", "from", "to", "dst1", "dst2", "method"};

}  // namespace

std::vector<BatchRow> ReadPlaces(std::string_view text, const GenerateOptions& common) {
  const std::vector<CsvRecord> records = ReadCsvRecords(text);
  if (records.empty()) {
    throw PlacesFileError(1, "no header row (such as name,latitude,longitude,zone or name,tz)");
  }
  const CsvRecord& header = records.front();
  if (!header.Problem.empty()) throw PlacesFileError(header.Line, "header: " + header.Problem);
  std::array<int, ColumnCount> index;
  index.fill(-1);
  for (std::size_t f = 0; f < header.Fields.size(); ++f) {
    const std::string name = AsciiLower(std::string(Trim(header.Fields[f])));
    const auto known = std::find(ColumnNames.begin(), ColumnNames.end(), name);
    if (known == ColumnNames.end()) {
      // Spreadsheets in many languages save with semicolons or tabs.
      if (name.find_first_of(";\t") != std::string::npos) {
        throw PlacesFileError(header.Line, "header: " + Quoted(name) +
                                               " is one column: fields are separated by commas");
      }
      throw PlacesFileError(header.Line,
                            "header: unknown column " + Quoted(name) +
                                " (the columns are name, latitude, longitude, zone, tz, from, to, "
                                "dst1, dst2 and method)");
    }
    int& column = index[known - ColumnNames.begin()];
    if (column >= 0)
      throw PlacesFileError(header.Line, "header: column " + Quoted(name) + " twice");
    column = static_cast<int>(f);
  }
  if (index[Name] < 0) throw PlacesFileError(header.Line, "header: no column \"name\"");
  if (index[Tz] < 0 && (index[Latitude] < 0 || index[Longitude] < 0 || index[Zone] < 0)) {
    throw PlacesFileError(header.Line,
                          "header: the columns latitude, longitude and zone, or tz, are needed");
  }

  std::vector<BatchRow> rows;
  std::map<std::string, int> lineOfName;  // names folded to lower case
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // Spreadsheets save an empty row as commas alone.
    if (record.Problem.empty() &&
        std::all_of(record.Fields.begin(), record.Fields.end(),
                    [](const std::string& f) { return Trim(f).empty(); })) {
      continue;
    }
    BatchRow& row = rows.emplace_back();
    row.Line = record.Line;
    if (!record.Problem.empty()) {
      row.Problem = record.Problem;
      continue;
    }
    if (record.Fields.size() != header.Fields.size()) {
      row.Problem = std::to_string(record.Fields.size()) + " fields where the header has " +
                    std::to_string(header.Fields.size());
      continue;
    }
    const auto cell = [&](Column c) -> std::optional<std::string> {
      if (index[c] < 0) return std::nullopt;
      std::string value(Trim(record.Fields[static_cast<std::size_t>(index[c])]));
      if (value.empty()) return std::nullopt;
      return value;
    };
    row.Name = cell(Name).value_or("");
    if (const std::string problem = PlaceNameProblem(row.Name); !problem.empty()) {
      row.Problem = "name: " + problem;
      continue;
    }
    const auto [earlier, fresh] = lineOfName.emplace(AsciiLower(row.Name), row.Line);
    if (!fresh) {
      row.Problem = "name: " + Quoted(row.Name) + " is used on line " +
                    std::to_string(earlier->second) + " already (names differ in more than case)";
      continue;
    }
    GenerateOptions& o = row.Options;
    o = common;
    o.Latitude = cell(Latitude);
    o.Longitude = cell(Longitude);
    o.Zone = cell(Zone);
    o.Tz = cell(Tz);
    o.Dst1 = cell(Dst1);
    o.Dst2 = cell(Dst2);
    if (const auto method = cell(Method)) o.Method = method;
    if (const auto from = cell(From)) {
      o.From = from;
      o.To = cell(To);
    } else if (const auto to = cell(To)) {
      o.To = to;
    }
    if (!o.Tz) {
      for (const Column c : {Latitude, Longitude, Zone}) {
        if (!cell(c)) {
          row.Problem = std::string(ColumnNames[c]) + ": missing (give it, or a tz)";
          break;
        }
      }
    }
  }
  return rows;
}

}  // namespace tavren
