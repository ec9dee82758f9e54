#include "app/cli/batch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "app/generation.h"
#include "app/zones/tz_rules.h"
#include "datafile/layout.h"

namespace tavren {

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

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

enum Column { Name, Latitude, Longitude, Zone, Tz, From, To, Dst1, Dst2, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "name", "latitude", "longitude", "zone", "tz", "from", "to", "dst1", "dst2"};

// The refusals of a row name its columns.
constexpr SettingNames ColumnSettingNames{"latitude", "longitude", "zone", "from",
                                          "to",       "dst1",      "dst2", "tz"};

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
    const std::string name = AsciiLower(Trimmed(header.Fields[f]));
    const auto known = std::find(ColumnNames.begin(), ColumnNames.end(), name);
    if (known == ColumnNames.end()) {
      throw PlacesFileError(header.Line,
                            "header: unknown column " + Quoted(name) +
                                " (the columns are name, latitude, longitude, zone, tz, from, to, "
                                "dst1 and dst2)");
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
      std::string value = Trimmed(record.Fields[static_cast<std::size_t>(index[c])]);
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

namespace {

BatchReport RunRow(const BatchRow& row, const fs::path& folder, const GenerationSettings& defaults,
                   unsigned threads) {
  BatchReport report;
  report.Line = row.Line;
  std::vector<std::string> notes;
  try {
    // Read and checked before the place's folder is made, so that a refused row
    // leaves none.
    std::vector<std::string> tzNotes;
    GenerationSettings settings;
    try {
      settings = SettingsFrom(row.Options, defaults, tzNotes, ColumnSettingNames);
    } catch (const ZoneError& e) {
      throw std::runtime_error("tz: " + std::string(e.what()));
    }
    for (const std::string& note : tzNotes) notes.push_back("tz " + *row.Options.Tz + ": " + note);
    const fs::path place = folder / row.Name;
    std::error_code ec;
    // A link would lead the file out of the output folder.
    if (fs::is_symlink(fs::symlink_status(place, ec))) {
      throw std::runtime_error(place.string() + " is a symbolic link, not a folder of its own");
    }
    fs::create_directory(place, ec);
    if (ec) {
      throw std::runtime_error("cannot make the folder " + place.string() + ": " + ec.message());
    }
    const GenerationResult result = RunGeneration(
        settings, place / DataFileName,
        [&notes](const SignSearchFailure& f) { notes.push_back(SignFailureNote(f)); }, threads);
    for (const std::string& warning : result.Warnings) notes.push_back("warning: " + warning);
    report.Written = true;
    report.Messages = std::move(notes);
  } catch (const std::exception& e) {
    report.Messages = {e.what()};
  }
  return report;
}

}  // namespace

std::vector<BatchReport> RunBatch(const std::vector<BatchRow>& rows, const fs::path& outputFolder,
                                  const GenerationSettings& defaults, int jobs,
                                  const BatchListener& listener) {
  const std::size_t total = rows.size();
  std::vector<BatchReport> reports(total);
  std::vector<std::size_t> work;  // the rows to run
  bool anyTz = false;
  for (std::size_t i = 0; i < total; ++i) {
    reports[i].Line = rows[i].Line;
    if (rows[i].Problem.empty()) {
      work.push_back(i);
      anyTz = anyTz || rows[i].Options.Tz.has_value();
    } else {
      reports[i].Messages = {rows[i].Problem};
    }
  }
  // Before the threads, so that they share one loaded database.
  if (anyTz) LoadZoneDatabase();

  // Guarded by `mutex`: which rows are done and how many ran. A worker writes
  // its row's report before it marks the row done.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> done(total, 0);
  for (std::size_t i = 0; i < total; ++i) done[i] = !rows[i].Problem.empty();
  std::size_t ran = 0;

  // One thread a job, no more than there are places; only fewer places than
  // jobs leave a run threads of its own.
  const std::size_t wanted = static_cast<std::size_t>(std::max(jobs, 1));
  const std::size_t threads = std::min(wanted, std::max<std::size_t>(work.size(), 1));
  const auto innerThreads = static_cast<unsigned>(wanted / threads);

  std::atomic<std::size_t> next{0};
  const auto worker = [&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      const std::size_t k = next.fetch_add(1);
      if (k >= work.size()) return;
      const std::size_t i = work[k];
      reports[i] = RunRow(rows[i], outputFolder, defaults, innerThreads);
      {
        const std::lock_guard lock(mutex);
        done[i] = 1;
        ++ran;
      }
      changed.notify_one();
    }
  };

  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (std::size_t t = 0; t < threads && !work.empty(); ++t) workers.emplace_back(worker);

  // The listener runs here, outside the lock, in line order.
  std::size_t reported = 0;
  auto lastProgress = std::chrono::steady_clock::now();
  while (reported < total) {
    std::size_t ready = reported, ranNow = 0;
    {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return done[reported] != 0; });
      while (ready < total && done[ready]) ++ready;
      ranNow = ran;
    }
    for (; reported < ready; ++reported) {
      if (listener.OnReport) listener.OnReport(reports[reported]);
    }
    const auto now = std::chrono::steady_clock::now();
    if (listener.OnProgress && now - lastProgress >= std::chrono::milliseconds(100)) {
      listener.OnProgress(total - work.size() + ranNow, total);
      lastProgress = now;
    }
  }
  if (listener.OnProgress) listener.OnProgress(total, total);
  return reports;
}

}  // namespace tavren
