#include "app/cli/places_file.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <functional>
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

// "64 MiB", "64 KiB", "100 bytes".
std::string ByteCount(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

ByteSource TextSource(std::string_view text) {
  return [text](char* buffer, std::size_t size) mutable {
    const std::size_t n = std::min(size, text.size());
    text.copy(buffer, n);
    text.remove_prefix(n);
    return n;
  };
}

CsvReader::CsvReader(ByteSource source, PlacesLimits limits)
    : source_(std::move(source)), limits_(limits) {}

// Reads on, at most one byte past the file's limit: the rows before it are
// read, and the file's limit is reported only when a row needs more.
bool CsvReader::Fill() {
  if (ended_) return false;
  if (read_ > limits_.FileBytes) {
    throw PlacesFileError(line_, "the file goes on past " + ByteCount(limits_.FileBytes) +
                                     ", more than a places file may hold; the rows from here "
                                     "on are not read");
  }
  if (at_ > 0 && at_ >= buffer_.size() / 2) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  const std::size_t chunk = std::min<std::size_t>(64 << 10, limits_.FileBytes + 1 - read_);
  const std::size_t before = buffer_.size();
  buffer_.resize(before + chunk);
  const std::size_t got = source_(buffer_.data() + before, chunk);
  buffer_.resize(before + got);
  read_ += got;
  ended_ = got == 0;
  return got > 0;
}

// Where the record at at_ ends (its line feed), by the quotes alone; npos
// while that is not in the buffer. A quote out of place can only make this
// later than the record's true end, never earlier. Goes on from the
// `scanned` bytes after at_ and their `quoted` state, so that a record that
// comes in small pieces is scanned once.
std::size_t CsvReader::ScanRecordEnd(std::size_t& scanned, bool& quoted) const {
  for (std::size_t i = at_ + scanned; i < buffer_.size(); ++i) {
    if (buffer_[i] == '"') quoted = !quoted;
    if (buffer_[i] == '\n' && !quoted) return i;
  }
  scanned = buffer_.size() - at_;
  return std::string::npos;
}

void CsvReader::Advance(std::size_t bytes) {
  line_ += static_cast<int>(std::count(buffer_.begin() + static_cast<std::ptrdiff_t>(at_),
                                       buffer_.begin() + static_cast<std::ptrdiff_t>(at_ + bytes),
                                       '\n'));
  at_ += bytes;
}

namespace {

// Where the reading of a record stands before its next byte.
enum class CsvState {
  LineStart,      // blanks before the first field: a line of blanks alone is no record
  FieldStart,     // blanks before a later field; a quote after them opens a quoted one
  Unquoted,       // a field's text, the blanks before it included
  Quoted,         // inside a quoted field, line breaks included
  QuoteInQuotes,  // just past a quote in a quoted field: a second one is a quote, else it closed
  AfterQuotes,    // blanks after a field's closing quote
};

// One record read from the front of a text, and how far it reached.
struct ParsedRecord {
  CsvRecord Record;          // its Line is not set
  bool Blank = false;        // a line of blanks alone, no record
  std::size_t Consumed = 0;  // the bytes of the text it took, its line end included
  bool Skipping = false;     // the rest of its line lies beyond the text
};

// Reads one record from `t`, which holds it whole, or (not `whole`) is cut at
// the limit of a record, `recordBytes`, one byte at a time through CsvState.
ParsedRecord ParseRecord(std::string_view t, bool whole, std::size_t recordBytes) {
  const std::size_t n = t.size();
  // The length of the line end at i: 1 for "\n", 2 for "\r\n", 0 for none.
  const auto lineEnd = [&](std::size_t i) -> std::size_t {
    if (t[i] == '\n') return 1;
    return t[i] == '\r' && i + 1 < n && t[i + 1] == '\n' ? 2 : 0;
  };
  ParsedRecord parsed;
  CsvRecord& record = parsed.Record;
  std::string field;
  // Past the end of the line that holds `from`, or on to it beyond `t`.
  const auto skipLine = [&](std::size_t from) {
    const std::size_t end = t.find('\n', from);
    parsed.Consumed = end == std::string_view::npos ? n : end + 1;
    parsed.Skipping = end == std::string_view::npos && !whole;
  };
  const auto refuse = [&](std::size_t from, std::string problem) {
    record.Problem = std::move(problem);
    skipLine(from);
    return parsed;
  };
  const auto ended = [&](std::size_t consumed) {
    record.Fields.push_back(std::move(field));
    parsed.Consumed = consumed;
    return parsed;
  };
  CsvState state = CsvState::LineStart;
  for (std::size_t i = 0;; ++i) {
    if (state == CsvState::QuoteInQuotes) {
      if (i < n && t[i] == '"') {
        field += '"';
        state = CsvState::Quoted;
        continue;
      }
      state = CsvState::AfterQuotes;  // the quote before closed the field
    }
    if (i == n) {
      if (state == CsvState::LineStart) {
        parsed.Blank = true;
        skipLine(n);
        return parsed;
      }
      // Most likely a stray quote: the lines after it are rows of their own.
      if (state == CsvState::Quoted) return refuse(0, "a quoted field is not closed");
      if (whole) return ended(n);
      record.Fields.clear();
      record.Problem =
          "longer than " + ByteCount(recordBytes) + ", more than a row of a places file may hold";
      parsed.Consumed = n;
      parsed.Skipping = true;
      return parsed;
    }
    const char c = t[i];
    switch (state) {
      case CsvState::LineStart:
      case CsvState::FieldStart:
        if (IsBlank(c)) {
          field += c;
          break;
        }
        if (state == CsvState::LineStart && lineEnd(i) > 0) {
          parsed.Blank = true;
          skipLine(i);
          return parsed;
        }
        if (c == '"') {
          field.clear();
          state = CsvState::Quoted;
          break;
        }
        state = CsvState::Unquoted;
        [[fallthrough]];
      case CsvState::Unquoted:
        if (c == '"') {
          return refuse(i, "a quote inside a field (quote the whole field and double its quotes)");
        }
        [[fallthrough]];
      case CsvState::AfterQuotes:
        if (c == ',') {
          record.Fields.push_back(std::move(field));
          field.clear();
          state = CsvState::FieldStart;
        } else if (const std::size_t end = lineEnd(i); end > 0) {
          return ended(i + end);
        } else if (state == CsvState::Unquoted) {
          // The field's text up to the next byte that may change the state, at once.
          std::size_t run = i + 1;
          while (run < n && t[run] != ',' && t[run] != '"' && t[run] != '\r' && t[run] != '\n')
            ++run;
          field.append(t, i, run - i);
          i = run - 1;
        } else if (!IsBlank(c)) {
          return refuse(i, "text after the closing quote of a field");
        }
        break;
      case CsvState::Quoted:
        if (c == '"') {
          state = CsvState::QuoteInQuotes;
        } else {
          const std::size_t run = std::min(t.find('"', i + 1), n);
          field.append(t, i, run - i);
          i = run - 1;
        }
        break;
      case CsvState::QuoteInQuotes:
        break;  // settled above
    }
  }
}

}  // namespace

std::optional<CsvRecord> CsvReader::Next() {
  if (read_ == 0) {
    while (buffer_.size() < 3 && Fill()) {
    }
    if (std::string_view(buffer_).starts_with("\xEF\xBB\xBF")) Advance(3);
  }
  for (;;) {
    while (skipping_) {
      const std::size_t end = buffer_.find('\n', at_);
      if (end != std::string::npos) {
        Advance(end + 1 - at_);
        skipping_ = false;
      } else {
        Advance(buffer_.size() - at_);
        skipping_ = Fill();
      }
    }
    std::size_t scanned = 0;
    bool quoted = false;
    std::size_t end = ScanRecordEnd(scanned, quoted);
    // Room for a record at its limit and its "\r\n", so that whether it is
    // whole does not depend on how the input came in pieces.
    while (end == std::string::npos && buffer_.size() - at_ <= limits_.RecordBytes + 1 && Fill()) {
      end = ScanRecordEnd(scanned, quoted);
    }
    if (at_ == buffer_.size()) return std::nullopt;
    // The whole record, or as much as a record may hold; its line end is no
    // part of its length.
    std::size_t available = buffer_.size() - at_, text = available;
    if (end != std::string::npos) {
      available = end + 1 - at_;
      text = available - 1 - (end > at_ && buffer_[end - 1] == '\r' ? 1 : 0);
    }
    const bool whole = text <= limits_.RecordBytes;
    const std::size_t length = whole ? available : limits_.RecordBytes;
    ParsedRecord parsed =
        ParseRecord(std::string_view(buffer_).substr(at_, length), whole, limits_.RecordBytes);
    const int line = line_;
    Advance(parsed.Consumed);
    skipping_ = parsed.Skipping;
    if (!parsed.Blank) {
      parsed.Record.Line = line;
      return std::move(parsed.Record);
    }
  }
}

std::vector<CsvRecord> ReadCsvRecords(std::string_view text, PlacesLimits limits) {
  CsvReader reader(TextSource(text), limits);
  std::vector<CsvRecord> records;
  while (std::optional<CsvRecord> record = reader.Next()) records.push_back(std::move(*record));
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

std::wstring NameKey(std::string_view name) {
  // The C library's own UTF-8 locale, whatever the user's is, on this thread
  // for the while.
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  std::wstring key;
  if (utf8 == locale_t{}) {  // a system without it: ASCII letters alone
    for (const char c : AsciiLower(std::string(name))) key += static_cast<unsigned char>(c);
    return key;
  }
  const locale_t previous = ::uselocale(utf8);
  std::mbstate_t state{};
  while (!name.empty()) {
    wchar_t c = 0;
    const std::size_t length = std::mbrtowc(&c, name.data(), name.size(), &state);
    if (length == 0 || length > name.size()) {
      // A NUL byte or no UTF-8: the byte itself, kept apart from any letter.
      key += static_cast<wchar_t>(0x110000 + static_cast<unsigned char>(name.front()));
      name.remove_prefix(1);
      state = {};
      continue;
    }
    key += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    name.remove_prefix(length);
  }
  ::uselocale(previous);
  return key;
}

namespace {

// A key's characters, 7 bits a byte with the high bit on all but a
// character's last byte, so that two keys are equal exactly when their bytes are.
std::string Packed(const std::wstring& key) {
  std::string bytes;
  for (const wchar_t c : key) {
    auto code = static_cast<std::uint32_t>(c);
    char group[5];
    int n = 0;
    do {
      group[n++] = static_cast<char>(code & 0x7F);
      code >>= 7;
    } while (code != 0);
    while (n > 1) bytes += static_cast<char>(group[--n] | 0x80);
    bytes += group[0];
  }
  return bytes;
}

}  // namespace

bool NameTable::Same(const Entry& entry, std::string_view key) const {
  return std::string_view(keys_).substr(entry.Offset, entry.Length) == key;
}

void NameTable::Grow() {
  std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::string_view key =
        std::string_view(keys_).substr(entries_[i].Offset, entries_[i].Length);
    std::size_t at = std::hash<std::string_view>{}(key) & (slots.size() - 1);
    while (slots[at] != 0) at = (at + 1) & (slots.size() - 1);
    slots[at] = static_cast<std::uint32_t>(i + 1);
  }
  slots_ = std::move(slots);
}

std::optional<int> NameTable::Add(const std::wstring& name, int line) {
  const std::string key = Packed(name);
  // At most half full, so that a search ends soon.
  if (2 * (entries_.size() + 1) > slots_.size()) Grow();
  std::size_t at = std::hash<std::string_view>{}(key) & (slots_.size() - 1);
  for (; slots_[at] != 0; at = (at + 1) & (slots_.size() - 1)) {
    const Entry& entry = entries_[slots_[at] - 1];
    if (Same(entry, key)) return entry.Line;
  }
  entries_.push_back(
      {static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size()), line});
  keys_ += key;
  slots_[at] = static_cast<std::uint32_t>(entries_.size());
  return std::nullopt;
}

namespace {

enum Column {
  Name,
  Latitude,
  Longitude,
  Zone,
  Tz,
  TownName,
  From,
  To,
  Dst1,
  Dst2,
  Method,
  ColumnCount
};
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "name", "latitude", "longitude", "zone", "tz", "place", "from", "to", "dst1", "dst2", "method"};

}  // namespace

PlacesReader::PlacesReader(ByteSource source, const GenerateOptions& common, PlacesLimits limits)
    : csv_(std::move(source), limits), common_(common), index_(ColumnCount, -1) {
  const std::optional<CsvRecord> first = csv_.Next();
  if (!first) {
    throw PlacesFileError(
        1, "no header row (such as name,latitude,longitude,zone or name,tz or name,place)");
  }
  const CsvRecord& header = *first;
  if (!header.Problem.empty()) throw PlacesFileError(header.Line, "header: " + header.Problem);
  std::vector<int>& index = index_;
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
                                " (the columns are name, latitude, longitude, zone, tz, place, "
                                "from, to, dst1, dst2 and method)");
    }
    int& column = index[known - ColumnNames.begin()];
    if (column >= 0)
      throw PlacesFileError(header.Line, "header: column " + Quoted(name) + " twice");
    column = static_cast<int>(f);
  }
  if (index[Name] < 0) throw PlacesFileError(header.Line, "header: no column \"name\"");
  if (index[Tz] < 0 && index[TownName] < 0 &&
      (index[Latitude] < 0 || index[Longitude] < 0 || index[Zone] < 0)) {
    throw PlacesFileError(
        header.Line,
        "header: the columns latitude, longitude and zone, or tz, or place, are needed");
  }
  fields_ = header.Fields.size();
}

bool PlacesReader::HasTzColumn() const { return index_[Tz] >= 0 || index_[TownName] >= 0; }

std::optional<BatchRow> PlacesReader::Next() {
  for (;;) {
    std::optional<CsvRecord> read = csv_.Next();
    if (!read) return std::nullopt;
    const CsvRecord& record = *read;
    // Spreadsheets save an empty row as commas alone.
    if (record.Problem.empty() &&
        std::all_of(record.Fields.begin(), record.Fields.end(),
                    [](const std::string& f) { return Trim(f).empty(); })) {
      continue;
    }
    BatchRow row;
    row.Line = record.Line;
    if (!record.Problem.empty()) {
      row.Problem = record.Problem;
      return row;
    }
    if (record.Fields.size() != fields_) {
      row.Problem = std::to_string(record.Fields.size()) + " fields where the header has " +
                    std::to_string(fields_);
      return row;
    }
    const auto cell = [&](Column c) -> std::optional<std::string> {
      if (index_[c] < 0) return std::nullopt;
      std::string value(Trim(record.Fields[static_cast<std::size_t>(index_[c])]));
      if (value.empty()) return std::nullopt;
      return value;
    };
    row.Name = cell(Name).value_or("");
    if (const std::string problem = PlaceNameProblem(row.Name); !problem.empty()) {
      row.Problem = "name: " + problem;
      return row;
    }
    if (const std::optional<int> earlier = names_.Add(NameKey(row.Name), row.Line)) {
      row.Problem = "name: " + Quoted(row.Name) + " is used on line " + std::to_string(*earlier) +
                    " already (names differ in more than case)";
      return row;
    }
    GenerateOptions& o = row.Options;
    o = common_;
    o.Latitude = cell(Latitude);
    o.Longitude = cell(Longitude);
    o.Zone = cell(Zone);
    o.Tz = cell(Tz);
    o.Place = cell(TownName);
    o.Dst1 = cell(Dst1);
    o.Dst2 = cell(Dst2);
    if (const auto method = cell(Method)) o.Method = method;
    if (const auto from = cell(From)) {
      o.From = from;
      o.To = cell(To);
    } else if (const auto to = cell(To)) {
      o.To = to;
    }
    if (!o.Tz && !o.Place) {
      for (const Column c : {Latitude, Longitude, Zone}) {
        if (!cell(c)) {
          row.Problem = std::string(ColumnNames[c]) + ": missing (give it, or a tz or a place)";
          break;
        }
      }
    }
    return row;
  }
}

std::vector<BatchRow> ReadPlaces(std::string_view text, const GenerateOptions& common,
                                 PlacesLimits limits) {
  PlacesReader reader(TextSource(text), common, limits);
  std::vector<BatchRow> rows;
  while (std::optional<BatchRow> row = reader.Next()) rows.push_back(std::move(*row));
  return rows;
}

}  // namespace tavren
