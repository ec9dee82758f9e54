/*
 * Checks batch runs from the places file's bytes up to the files on disk. The first tests feed
 * text to the CSV and row readers and compare records, problems and line numbers; the later ones
 * run the tool through RunTool, or call RunBatch directly where limits, signals or reports are
 * needed. The usual measure of a good row is a separate generate run with the same options, whose
 * file must match byte for byte. Some tests change state of the whole process (file mode mask,
 * signal actions, the clock) and put it back, so their order of steps matters.
 */
#include "app/cli/batch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>

#include "app/cli/tests/cli_run.h"
#include "calendar/clock.h"
#include "testing/random_seed.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::string_literals;
using testing::CliRun;
using testing::Joined;
using testing::ReadFile;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;

// The folders in `folder` (not the links), each with the one file it holds.
std::set<std::string> WrittenPlaces(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The link test is needed as well because is_directory follows links: a link to a folder would
    // otherwise count as a place that batch wrote.
    if (entry.is_symlink() || !entry.is_directory()) continue;
    // One entry means the finished file and no temporary file beside it. EXPECT rather than
    // ASSERT, since gtest's ASSERT macros return without a value and this function returns a set.
    EXPECT_EQ(testing::EntryCount(entry.path()), 1) << entry.path();
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Places of a week each, so that a batch closes many files a second.
std::vector<BatchRow> ShortRows(int count) {
  std::string csv = "name,latitude,longitude,zone,from,to\n";
  for (int i = 0; i < count; ++i) {
    // The remainders keep the degrees in range, at most 59 north and 179 east, and the number in
    // the name keeps the names apart. For i = 1 the row is "P1,7 0 N,11 0
    // E,0,2025-03-01,2025-03-08".
    csv += "P" + std::to_string(i) + "," + std::to_string(i * 7 % 60) + " 0 N," +
           std::to_string(i * 11 % 180) + " 0 E,0,2025-03-01,2025-03-08\n";
  }
  return ReadPlaces(csv, {});
}

mode_t Umask() {
  // umask can be read only by setting it, so the mask is 0 for a moment and then put back. Call
  // this only while no other thread makes files, or they would get their mode with no mask
  // applied.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The records of `text` are `expected`, read in one piece and a byte at a
// time, as a slow pipe gives them.
void ExpectRecords(const std::string& text, const std::vector<CsvRecord>& expected,
                   PlacesLimits limits = {}) {
  // The reference reading: the whole text is at hand at once, so no field, quote or line end is
  // split between two reads.
  const std::vector<CsvRecord> records = ReadCsvRecords(text, limits);
  std::string_view rest = text;
  // The source hands over one byte whatever room the buffer has, so a CR LF, a doubled quote or
  // the byte order mark reaches the reader in pieces. It must then carry its state from one read
  // to the next.
  CsvReader reader(
      [&](char* buffer, std::size_t) -> std::size_t {
        // A count of 0 tells the reader that the input has ended.
        if (rest.empty()) return 0;
        buffer[0] = rest.front();
        rest.remove_prefix(1);
        return 1;
      },
      limits);
  std::vector<CsvRecord> slow;
  while (std::optional<CsvRecord> record = reader.Next()) slow.push_back(std::move(*record));
  using Read = std::pair<const std::vector<CsvRecord>*, const char*>;
  // Both readings go through the same checks, and `how` says in a failure message which of them
  // went wrong.
  for (const auto& [read, how] : {Read{&records, "whole"}, Read{&slow, "bytewise"}}) {
    // Stops here on a wrong count, because the loop below indexes both lists by the same i. The
    // ASSERT leaves only this helper, so the calling test goes on with its next case.
    ASSERT_EQ(read->size(), expected.size()) << how << ": " << text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Line is where the record starts, counted from 1 in the text, with skipped blank lines and
      // line breaks inside quotes counted too.
      EXPECT_EQ((*read)[i].Line, expected[i].Line) << how << ": " << text;
      EXPECT_EQ((*read)[i].Problem, expected[i].Problem) << how << ": " << text;
      // A refused record is compared as well: it keeps the fields that were finished before the
      // trouble.
      EXPECT_EQ((*read)[i].Fields, expected[i].Fields) << how << ": " << text;
    }
  }
}

TEST(BatchCsv, SplitsRecordsAndKeepsTheirLines) {
  struct Case {
    std::string text;
    std::vector<CsvRecord> records;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFname,zone\r\nA,+1\r\n", {{1, {"name", "zone"}, ""}, {2, {"A", "+1"}, ""}}},
      {"a,b\nc,d", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
      {"\"Sydney, NSW\",\"say \"\"hi\"\"\",\"\"\n", {{1, {"Sydney, NSW", "say \"hi\"", ""}, ""}}},
      // A quoted line break: the next record starts two lines on.
      {"\"two\r\nlines\",x\r\n\r\n  \r\nnext,y\r\n",
       {{1, {"two\r\nlines", "x"}, ""}, {5, {"next", "y"}, ""}}},
      {"a,,b,\n", {{1, {"a", "", "b", ""}, ""}}},
      {" \"q\" , p \n", {{1, {"q", " p "}, ""}}},
      // A quote out of place spoils its own line only.
      {"a,b\"c\nd,e\n",
       {{1, {"a"}, "a quote inside a field (quote the whole field and double its quotes)"},
        {2, {"d", "e"}, ""}}},
      {"\"a\"b,c\nd\n", {{1, {}, "text after the closing quote of a field"}, {2, {"d"}, ""}}},
      {"x,\"open\nd,e\n", {{1, {"x"}, "a quoted field is not closed"}, {2, {"d", "e"}, ""}}},
  };
  for (const Case& c : cases) ExpectRecords(c.text, c.records);
}

// A row longer than a row may be is refused and the reading goes on at the
// next line; input past a file's limit stops the reading where it has got to.
TEST(BatchCsv, HoldsToItsLimits) {
  // 64 bytes for the file and 16 for a row, small enough that each case can be counted by hand.
  const PlacesLimits limits{64, 16};
  const std::string tooLong = "longer than 16 bytes, more than a row of a places file may hold";
  struct Case {
    std::string text;
    std::vector<CsvRecord> records;
  };
  const Case cases[] = {
      {"a,b\n0123456789abcdefXYZ\nc,d\n",
       {{1, {"a", "b"}, ""}, {2, {}, tooLong}, {3, {"c", "d"}, ""}}},
      {"0123456789abcdef\n", {{1, {"0123456789abcdef"}, ""}}},  // the line end beyond
      {"x,\"0123456789abcdefXYZ\"\nc\n",
       {{1, {"x"}, "a quoted field is not closed"}, {2, {"c"}, ""}}},
      {"                    \nc\n", {{2, {"c"}, ""}}},
      {std::string(30, 'z') + "\n" + std::string(20, 'y') + "\nok\n",
       {{1, {}, tooLong}, {2, {}, tooLong}, {3, {"ok"}, ""}}},
      // At the limit, a CR LF is the line's end, whole or in pieces.
      {"0123456789abcdef\r\nc\r\n", {{1, {"0123456789abcdef"}, ""}, {2, {"c"}, ""}}},
      {"0123456789abcde\"\r\nc\n",
       {{1, {}, "a quote inside a field (quote the whole field and double its quotes)"},
        {2, {"c"}, ""}}},
      {"\"0123456789abcd\"\r\nc\n", {{1, {"0123456789abcd"}, ""}, {2, {"c"}, ""}}},
      // A file of exactly its limit is read to its end.
      {[] {
         std::string exactly;
         // Sixteen rows of four bytes ("r0,\n") make exactly 64, the file's limit. The digit is i
         // % 10, so that rows 10 to 15 are no longer than the others.
         for (int i = 0; i < 16; ++i) exactly += "r" + std::to_string(i % 10) + ",\n";
         return exactly;
       }(),
       [] {
         std::vector<CsvRecord> rows;
         // The comma at the end of each row makes a second, empty field.
         for (int i = 0; i < 16; ++i)
           rows.push_back({i + 1, {"r" + std::to_string(i % 10), ""}, ""});
         return rows;
       }()},
  };
  for (const Case& c : cases) ExpectRecords(c.text, c.records, limits);
  // The file's limit, with the rows before it read; an endless line as well.
  std::string rows = "a\nb\nc\n";
  // Three rows and a hundred more at two bytes each are 206 bytes, far past the 64 allowed.
  for (int i = 0; i < 100; ++i) rows += "d\n";
  struct OverLimit {
    std::string text;
    std::vector<std::string> read;
    int line;  // where the reading stops
  };
  const OverLimit overLimit[] = {
      // 32 rows fill 64 bytes; the 33rd goes past them.
      {rows, Joined({"a", "b", "c"}, std::vector<std::string>(29, "d")), 33},
      {std::string(1000, '\0'), {tooLong}, 1},
  };
  for (const auto& [text, expected, line] : overLimit) {
    CsvReader reader(TextSource(text), limits);
    std::vector<std::string> read;
    try {
      // The loop is meant to be left by the exception; a plain end of input falls through to the
      // failure below it.
      while (const auto record = reader.Next()) {
        // A row with a problem may have no fields, as a row that is too long has none, so
        // Fields[0] is read only when Problem is empty.
        read.push_back(record->Problem.empty() ? record->Fields[0] : record->Problem);
      }
      ADD_FAILURE() << "read to the end";
    } catch (const PlacesFileError& e) {
      EXPECT_STREQ(e.what(),
                   "the file goes on past 64 bytes, more than a places file may hold; the rows "
                   "from here on are not read");
      // The error carries the line at which the reading stopped: 33 for the two-byte rows, as 64 /
      // 2 = 32 of them fit.
      EXPECT_EQ(e.Line(), line);
    }
    // One byte past the limit has to be read to tell a file that goes on from one of exactly 64
    // bytes, and no more than that one is taken.
    EXPECT_EQ(reader.BytesRead(), limits.FileBytes + 1);
    // The rows before the limit were handed out before the error was thrown, so a caller has them
    // already.
    EXPECT_EQ(read, expected);
  }
}

TEST(BatchNames, OnlyPlainFolderNamesRightInsideTheOutputFolder) {
  // The last name is 255 bytes, the longest allowed; with 256 it stands among the refused ones.
  // Dots inside a name ("a..b") and a dash at its end do no harm, since only the start of a name
  // or the whole of it is judged for these.
  for (const std::string& name : std::vector<std::string>{
           "Barcelona", "Sydney, NSW", "S\xC3\xA3o Paulo", "a..b", "x-", std::string(255, 'n')}) {
    EXPECT_EQ(PlaceNameProblem(name), "") << name;
  }
  // The s suffix on "a\0b" matters: a plain literal would be cut at its zero byte and the case
  // would test the good name "a". The length is counted in bytes, not letters.
  const std::pair<std::string, std::string> refused[] = {
      {"", "empty"},
      {"a/b", "\"a/b\" contains \"/\""},
      {"/etc", "\"/etc\" contains \"/\""},
      {"..", "\"..\" is not a folder of its own"},
      {".", "\".\" is not a folder of its own"},
      {".hidden", "\".hidden\" starts with \".\" (a hidden folder)"},
      {"-rf", "\"-rf\" starts with \"-\" (read as an option)"},
      {"a\0b"s, "contains the control byte 0x00"},
      {"two\nlines", "contains the control byte 0x0A"},
      {"del\x7F", "contains the control byte 0x7F"},
      {std::string(256, 'n'), "256 bytes, more than a folder name can hold (255)"},
  };
  for (const auto& [name, problem] : refused) EXPECT_EQ(PlaceNameProblem(name), problem) << name;
}

TEST(BatchNames, NamesThatDifferOnlyInCaseAreOne) {
  // The literals are split after the escapes because a hex escape takes in each hex digit that
  // follows it: "\x89cole" would read the c as part of the number.
  const std::pair<std::string, std::string> same[] = {
      {"Barcelona", "BARCELONA"},
      {"\xC3\x89"
       "cole",
       "\xC3\xA9"
       "cole"},  // Ecole, acute E
      {"\xCE\x91\xCE\x98\xCE\x97\xCE\x9D\xCE\x91",
       "\xCE\xB1\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xB1"},  // Greek
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
       "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},  // Cyrillic
  };
  for (const auto& [a, b] : same) EXPECT_EQ(NameKey(a), NameKey(b)) << a << " " << b;
  // These pairs must keep different keys, or two places with names of their own would be refused
  // as one. The last two hold broken UTF-8, whose bytes must come through the key without being
  // folded or dropped.
  const std::pair<std::string, std::string> apart[] = {
      {"Stra\xC3\x9F"
       "e",
       "STRASSE"},                // only a full folding joins them
      {"\xC3\xA9", "e\xCC\x81"},  // one accented letter, two spellings
      {"a\xC3", "a\xE3"},         // bytes that are no UTF-8 stay themselves
      {"\xC3", "\xC3\xA3"},
  };
  for (const auto& [a, b] : apart) EXPECT_NE(NameKey(a), NameKey(b)) << a << " " << b;

  const std::vector<BatchRow> rows = ReadPlaces(
      "name,tz\n\xC3\x89"
      "cole,UTC\n\xC3\xA9"
      "cole,UTC\nStra\xC3\x9F"
      "e,UTC\nSTRASSE,UTC\nab,UTC\n\xE3\x83\xA2,UTC\n",
      {});
  // The checks below index up to rows[5], so a wrong count has to end the test here.
  ASSERT_EQ(rows.size(), 6u);
  // Many names: each one's other case finds it, and no two names meet.
  NameTable table;
  for (int i = 0; i < 20000; ++i) {
    // Add gives nothing back for a new key and stores the number with it. A number coming back
    // here would mean that two different names had met.
    EXPECT_EQ(table.Add(NameKey("\xC3\x89t" + std::to_string(i)), i), std::nullopt) << i;
  }
  for (int i = 0; i < 20000; ++i) {
    // Both letters change case against the first pass, É to é and t to T. The -1 offered now must
    // not come back: Add returns the number stored with the first holder of the key, which lets a
    // message name that holder's line.
    EXPECT_EQ(table.Add(NameKey("\xC3\xA9T" + std::to_string(i)), -1), i) << i;
  }
  EXPECT_EQ(rows[1].Problem,
            "name: \"\xC3\xA9"
            "cole\" is used on line 2 already (names differ in more than case)");
  EXPECT_EQ(rows[3].Problem, "");
  // U+30E2 is 0x61 and 0x62 in seven bits each, "ab"'s two bytes but for the
  // mark that the first goes on: the names' table keeps the two apart.
  EXPECT_EQ(rows[5].Problem, "");
}

TEST(BatchHeader, AHeaderNoRowCanBeReadByIsRefused) {
  // The problems are compared as whole texts. A semicolon file gets its own message, as its header
  // is otherwise just one unknown column.
  const std::pair<std::string, std::string> cases[] = {
      {"", "no header row (such as name,latitude,longitude,zone or name,tz or name,place)"},
      {"\r\n\r\n", "no header row (such as name,latitude,longitude,zone or name,tz or name,place)"},
      {"name,latitude,longitude,zone,height\n",
       "header: unknown column \"height\" (the columns are name, latitude, longitude, zone, tz, "
       "place, from, to, dst1, dst2 and method)"},
      {"name,tz,TZ\n", "header: column \"tz\" twice"},
      {"name;tz\r\nMadrid;Europe/Madrid\r\n",
       "header: \"name;tz\" is one column: fields are separated by commas"},
      {"latitude,longitude,zone\n", "header: no column \"name\""},
      {"name,latitude,zone\n",
       "header: the columns latitude, longitude and zone, or tz, or place, are needed"},
      {"name,\"t\"z\n", "header: text after the closing quote of a field"},
  };
  for (const auto& [text, problem] : cases) {
    try {
      ReadPlaces(text, {});
      // Reached only when the header was accepted. ADD_FAILURE does not leave the loop, so the
      // remaining headers are still tried.
      ADD_FAILURE() << text;
    } catch (const PlacesFileError& e) {
      // One side is a std::string, so the texts are compared and not the pointers.
      EXPECT_EQ(e.what(), problem);
      EXPECT_EQ(e.Line(), 1);
    }
  }
  // Headers in any order and case, with blanks, are read.
  const std::vector<BatchRow> rows =
      ReadPlaces(" Zone ,NAME,Longitude,latitude\n+1,A,2 11 E,41 23 N\n", {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Problem, "");
  EXPECT_EQ(rows[0].Name, "A");
  // The values stay text as written in the file. That each lands in the right option shows that
  // columns are found by name and not by position.
  EXPECT_EQ(rows[0].Options.Zone, "+1");
  EXPECT_EQ(rows[0].Options.Latitude, "41 23 N");
}

TEST(BatchHeader, ARowsOwnDatesGoBeforeTheCommands) {
  GenerateOptions common;
  // The command's dates end in mid 2024, before the 2025 dates of some rows start, so a wrong mix
  // of the two would show at once.
  common.From = "2024-01-01";
  common.To = "2024-06-30";
  common.NoMoon = true;
  const std::vector<BatchRow> rows = ReadPlaces(
      "name,tz,from,to\n"
      "Both,UTC,2025-01-01,2025-02-01\n"
      "OwnFrom,UTC,2025-01-01,\n"  // its own year from its own start
      "OwnTo,UTC,,2024-03-01\n"
      "Neither,UTC,,\n",
      common);
  ASSERT_EQ(rows.size(), 4u);
  // A row with its own start but no end gets no end at all: the command's 2024-06-30 would lie
  // before 2025-01-01. A row with only an end keeps the command's start.
  const std::pair<std::optional<std::string>, std::optional<std::string>> expected[] = {
      {"2025-01-01", "2025-02-01"},
      {"2025-01-01", std::nullopt},
      {"2024-01-01", "2024-03-01"},
      {"2024-01-01", "2024-06-30"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Options.From, expected[i].first) << rows[i].Name;
    EXPECT_EQ(rows[i].Options.To, expected[i].second) << rows[i].Name;
    // Options with no column in the file reach each row from the command unchanged.
    EXPECT_TRUE(rows[i].Options.NoMoon);
  }
}

TEST(Batch, AMethodColumnChoosesEachRowsMethod) {
  // A row's method goes before the command's, and each file is the one
  // generate writes with that method.
  TempFolder folder;
  const auto out = folder / "out";
  const std::string csv = (folder / "places.csv").string();
  WriteFile(csv,
            "name,latitude,longitude,zone,method\n"
            "Own,33 52 S,151 12 E,+10,precise\n"
            "Common,33 52 S,151 12 E,+10,\n"
            "Bad,33 52 S,151 12 E,+10,exact\n");
  // The same dates go to batch and to the single runs, since the files are compared byte for byte.
  const std::vector<std::string> dates = {"--from", "2025-01-01", "--to", "2025-03-01"};
  const CliRun r =
      RunTool(Joined({"batch", csv, "--output-dir", out.string(), "--method", "reference"}, dates));
  // One bad row is enough for exit code 1, though the two others are written.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, csv + ":4: method: \"exact\" is not a method: reference or precise\n" +
                       "2 places written to " + out.string() + ", 1 failed\n");
  for (const auto& [name, method] : {std::pair{"Own", "precise"}, {"Common", "reference"}}) {
    const std::string path = (folder / (std::string(name) + ".txt")).string();
    // The method is spelled out here, so the row with a blank method must equal a run given the
    // command's "reference".
    const CliRun g = RunTool(Joined({"generate", "--latitude", "33 52 S", "--longitude", "151 12 E",
                                     "--zone", "+10", "--method", method, "--output", path},
                                    dates));
    // Without a finished single run there is nothing to compare with, so the test ends here and
    // shows the run's own message.
    ASSERT_EQ(g.code, 0) << g.err;
    EXPECT_EQ(ReadFile(out / name / "ZAstro1.txt"), ReadFile(path)) << name;
  }
}

// A place in decimal degrees is the whole minutes it rounds to, and its row
// says what they are.
// A place column names a town as --place does, which fills its place, zone
// and rules.
TEST(Batch, APlaceColumnIsTheTownGenerateNames) {
  TempFolder folder;
  const std::string csv = (folder / "towns.csv").string();
  const std::filesystem::path out = folder / "out";
  WriteFile(csv,
            "name,place,dst2\nHome,\"Valencia, ES\",\nAway,Girona,Last Sunday of October at 02:00 "
            "is 01:00\nTypo,Barclona,\n");
  const CliRun r = RunTool({"batch", csv, "--output-dir", out.string(), "--from", "2024-12-21"});
  // The misspelt town alone makes the code 1; the notes on the good rows are no failures.
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(
      r.err.find(csv +
                 ":2: place Valencia, ES: Valencia, ES (39° 28′ N, 0° 23′ W, Europe/Madrid)\n"),
      std::string::npos)
      << r.err;
  EXPECT_NE(
      r.err.find(
          csv +
          ":4: place: \"Barclona\" is no town of at least 1000 people; did you mean Barcelona, ES"),
      std::string::npos)
      << r.err;
  // The town is written in another way than in the file ("valencia, spain" for "Valencia, ES") and
  // must still give the same bytes. Girona's second rule is given outright on both sides, so it
  // goes before the one from the town's zone.
  const std::pair<std::string, std::vector<std::string>> single[] = {
      {"Home", {"--place", "valencia, spain"}},
      {"Away", {"--place", "Girona", "--dst2", "Last Sunday of October at 02:00 is 01:00"}},
  };
  for (const auto& [name, args] : single) {
    const std::string alone = (folder / (name + ".txt")).string();
    std::vector<std::string> command = {"generate", "--from", "2024-12-21", "--output", alone};
    command.insert(command.end(), args.begin(), args.end());
    const CliRun g = RunTool(command);
    ASSERT_EQ(g.code, 0) << g.err;
    EXPECT_EQ(ReadFile(out / name / "ZAstro1.txt"), ReadFile(alone)) << name;
  }
}

TEST(Batch, DecimalDegreesAreTheWholeMinutesTheRowNames) {
  TempFolder folder;
  const auto out = folder / "out";
  const std::string csv = (folder / "places.csv").string();
  WriteFile(csv, "name,latitude,longitude,zone\nSydney,-33.8688,151.2093 E,+10\n");
  // 0.8688 of a degree is 52.128 minutes and rounds down to 52; 0.2093 is 12.558 and rounds up to
  // 13. The minus sign stands for south, while the longitude names its side by letter.
  const std::vector<std::string> dates = {"--from", "2025-01-01", "--to", "2025-03-01"};
  const CliRun r = RunTool(Joined({"batch", csv, "--output-dir", out.string()}, dates));
  // Rounding is told to the user but is no failure, so the code stays 0.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err,
            csv + ":2: latitude -33.8688 is 33° 52' S, to the whole minute the file holds\n" + csv +
                ":2: longitude 151.2093 E is 151° 13' E, to the whole minute the "
                "file holds\n");
  const std::string path = (folder / "given.txt").string();
  // The single run is given the rounded minutes themselves, which proves that the file holds what
  // the note said.
  const CliRun g = RunTool(Joined({"generate", "--latitude", "33 52 S", "--longitude", "151 13 E",
                                   "--zone", "+10", "--output", path},
                                  dates));
  ASSERT_EQ(g.code, 0) << g.err;
  EXPECT_EQ(ReadFile(out / "Sydney" / "ZAstro1.txt"), ReadFile(path));
}

// Every good row is written with the bytes of its own generate run; every bad
// row is reported on its line, in line order, and leaves nothing behind.
TEST(Batch, WritesEveryGoodRowAsGenerateWouldAndReportsEveryBadOne) {
  TempFolder folder;
  const auto out = folder / "out";
  std::filesystem::create_directories(out / "Girona");
  // Girona's row is bad, so this older file must come through with its bytes unchanged.
  WriteFile(out / "Girona" / "ZAstro1.txt", "earlier$\r\n");
  std::filesystem::create_directories(folder / "elsewhere");
  // A link to a folder outside: following it would put a file into `elsewhere`, which is checked
  // to be empty at the end.
  std::filesystem::create_directory_symlink(folder / "elsewhere", out / "Link");
  // An ordinary file where the row's folder would have to be made.
  WriteFile(out / "File", "mine");
  const std::string csv = (folder / "places.csv").string();
  WriteFile(csv,
            "\xEF\xBB\xBFname,latitude,longitude,zone,tz,from,to,dst1\r\n"
            "Barcelona,41 23 N,2 11 E,+1,,,,\r\n"                                            // 2
            "\"Sydney, NSW\",33 52 S,151 12 E,+10,,,,First Sunday of October at 2 is 3\r\n"  // 3
            "Madrid,,,,Europe/Madrid,,,\r\n"                                                 // 4
            "Quito,0 13 S,78 31 W,-5,,2025-03-01,2025-04-01,\r\n"                            // 5
            "Girona,41 59 Q,2 49 E,+1,,,,\r\n"                                               // 6
            "Lyon,45 45 N,4 51 X,+1,,,,\r\n"                                                 // 7
            "Oslo,59 55 N,10 45 E,one,,,,\r\n"                                               // 8
            "Nice,43 42 N,7 16 E,+1,,soon,,\r\n"                                             // 9
            "Bern,46 57 N,7 26 E,+1,,,1st May,\r\n"                                          // 10
            "Rome,41 54 N,12 30 E,+1,,1900-01-01,,\r\n"                                      // 11
            "Pisa,43 43 N,10 24 E,+1,,,,Last Funday of March at 2 is 3\r\n"                  // 12
            "Atlantis,,,,Atlantis/Capital,,,\r\n"                                            // 13
            "Nowhere,,2 0 E,+1,,,,\r\n"                                                      // 14
            "Short,41 23 N,2 11 E\r\n"                                                       // 15
            "a/b,41 23 N,2 11 E,+1,,,,\r\n"                                                  // 16
            "..,41 23 N,2 11 E,+1,,,,\r\n"                                                   // 17
            "MADRID,40 24 N,3 41 W,+1,,,,\r\n"                                               // 18
            "Bad\"Quote,41 23 N,2 11 E,+1,,,,\r\n"                                           // 19
            "Porto,41 9 N,8 37 W,0,,,,\r\n"                                                  // 20
            "Link,41 23 N,2 11 E,+1,,,,\r\n"                                                 // 21
            ",,,,,,,\r\n"                                                                    // 22
            "File,41 23 N,2 11 E,+1,,,,\r\n");                                               // 23
  const CliRun r = RunTool({"batch", csv, "--output-dir", out.string(), "--from", "2024-12-21"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  const std::string p = csv + ":";
  // The tz notes of line 4 come first, in line order with the refusals.
  const std::string tzNotes = r.err.substr(0, r.err.find(p + "6:"));
  // rfind with position 0 looks only at the very start, so this tests a prefix.
  EXPECT_EQ(tzNotes.rfind(p + "4: tz Europe/Madrid: place 40 24 N, 3 41 W", 0), 0u) << r.err;
  const std::string refusals[] = {
      "6: latitude: the hemisphere \"Q\" is not N or S",
      "7: longitude: the hemisphere \"X\" is not E or W",
      "8: zone: \"one\" is not a number",
      "9: from: \"soon\" is not a date like 2024-12-21 or 21-Dec-2024",
      "10: to: \"1st May\" is not a date like 2024-12-21 or 21-Dec-2024",
      "11: from: 1900-01-01 is outside the dates the file can hold (1910-04-15 to 2089-09-16)",
      "12: dst1: \"Funday\" is not a weekday (Monday to Sunday)",
      "13: tz: \"Atlantis/Capital\" is not a zone of the tz database (no close name; zones are "
      "named like Europe/Madrid)",
      "14: latitude: missing (give it, or a tz or a place)",
      "15: 3 fields where the header has 8",
      "16: name: \"a/b\" contains \"/\"",
      "17: name: \"..\" is not a folder of its own",
      "18: name: \"MADRID\" is used on line 4 already (names differ in more than case)",
      "19: a quote inside a field (quote the whole field and double its quotes)",
      "21: " + (out / "Link").string() + " is a symbolic link, not a folder of its own",
      "23: " + (out / "File").string() + " is a file, not a folder",
  };
  std::string expected;
  for (const std::string& refusal : refusals) expected += p + refusal + "\n";
  // With failures the total goes to the error output, after the refusals, and the normal output
  // stays empty.
  EXPECT_EQ(r.err.substr(tzNotes.size()),
            expected + "5 places written to " + out.string() + ", 16 failed\n");
  // The same batch over its own results: --quiet drops the notes but keeps the refusals and the
  // total, and the files already there are replaced without complaint.
  const CliRun quiet =
      RunTool({"batch", csv, "--output-dir", out.string(), "--from", "2024-12-21", "--quiet"});
  EXPECT_EQ(quiet.err, expected + "5 places written to " + out.string() + ", 16 failed\n");

  // Girona is listed only because its folder was made above, and the link is left out by the
  // helper.
  EXPECT_EQ(WrittenPlaces(out), (std::set<std::string>{"Barcelona", "Sydney, NSW", "Madrid",
                                                       "Quito", "Porto", "Girona"}));
  EXPECT_EQ(ReadFile(out / "Girona" / "ZAstro1.txt"), "earlier$\r\n");
  // Nothing was written through the link.
  EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere"));
  EXPECT_EQ(ReadFile(out / "File"), "mine");

  const std::vector<std::string> common = {"generate"};
  // The options of each good row as a user would type them. Quito has its own dates and the others
  // take the command's --from, while Madrid gives no place because its zone fills it in.
  const std::pair<std::string, std::vector<std::string>> single[] = {
      {"Barcelona",
       {"--latitude", "41 23 N", "--longitude", "2 11 E", "--zone", "+1", "--from", "2024-12-21"}},
      {"Sydney, NSW",
       {"--latitude", "33 52 S", "--longitude", "151 12 E", "--zone", "+10", "--dst1",
        "First Sunday of October at 2 is 3", "--from", "2024-12-21"}},
      {"Madrid", {"--tz", "Europe/Madrid", "--from", "2024-12-21"}},
      {"Quito",
       {"--latitude", "0 13 S", "--longitude", "78 31 W", "--zone", "-5", "--from", "2025-03-01",
        "--to", "2025-04-01"}},
      {"Porto",
       {"--latitude", "41 9 N", "--longitude", "8 37 W", "--zone", "0", "--from", "2024-12-21"}},
  };
  for (const auto& [name, args] : single) {
    // The same path serves each single run in turn, so it has to be compared before the next one
    // writes over it.
    const std::string path = (folder / "single.txt").string();
    const CliRun g = RunTool(Joined(Joined(common, args), {"--output", path}));
    ASSERT_EQ(g.code, 0) << name << ": " << g.err;
    EXPECT_EQ(ReadFile(out / name / "ZAstro1.txt"), ReadFile(path)) << name;
  }
}

// Many places on one thread and on eight: the same bytes, each that of a single
// run, and the same messages, with today from the clock read once.
// Many places on one thread and on eight: the same bytes, each that of a single
// run, and the same messages, with today from the clock read once.
TEST(Batch, AnyNumberOfJobsWritesTheSameBytes) {
  // No run here gives --from, so the dates hang on today. With the clock held, a midnight between
  // two runs cannot make their files differ.
  const ScopedClockOverride clock(LocalDateTime{2025, 6, 21, 12, 0, 0});
  // The mask belongs to the whole process, so a batch that changed it while making files would be
  // noticed at the end.
  const mode_t umaskBefore = Umask();
  TempFolder folder;
  std::string csv = "name,latitude,longitude,zone\n";
  for (int i = 0; i < 24; ++i) {
    csv += "P" + std::to_string(i) + "," + std::to_string(i * 7 % 89) + " " +
           std::to_string(i * 13 % 60) + (i % 2 ? " S" : " N") + "," +
           std::to_string(i * 37 % 180) + " 0" + (i % 3 ? " W" : " E") + "," +
           std::to_string(i % 13 - 6) + "\n";
  }
  WriteFile(folder / "places.csv", csv);
  // The rows are read here as well, to get the names and option texts for the single runs.
  const std::vector<BatchRow> rows = ReadPlaces(csv, {});
  // The far north and south bring warnings, which come in line order.
  std::string warnings;
  for (const std::string jobs : {"1", "8"}) {
    const CliRun r = RunTool({"batch", (folder / "places.csv").string(), "--output-dir",
                              (folder / jobs).string(), "--jobs", jobs});
    EXPECT_EQ(r.code, 0) << r.err;
    // When nothing fails the total goes to the normal output; warnings alone do not change that.
    EXPECT_EQ(r.out, "24 places written to " + (folder / jobs).string() + ", 0 failed\n");
    // The run on one thread comes first and sets the messages that the run on eight must repeat in
    // the same order.
    if (jobs == "1") warnings = r.err;
    EXPECT_EQ(r.err, warnings);
  }
  // Makes sure that there are warnings at all, or the comparison above would be between two empty
  // texts.
  EXPECT_NE(warnings.find("places.csv:25: warning: "), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find('\r'), std::string::npos) << "a progress bar off a terminal";
  for (const BatchRow& row : rows) {
    const std::string single = (folder / "single.txt").string();
    // Each single run gives only place and zone, just as the rows do, and takes its dates from the
    // held clock.
    const CliRun g =
        RunTool({"generate", "--latitude", *row.Options.Latitude, "--longitude",
                 *row.Options.Longitude, "--zone", *row.Options.Zone, "--output", single});
    ASSERT_EQ(g.code, 0) << g.err;
    const std::string bytes = ReadFile(single);
    EXPECT_EQ(ReadFile(folder / "1" / row.Name / "ZAstro1.txt"), bytes) << row.Name;
    EXPECT_EQ(ReadFile(folder / "8" / row.Name / "ZAstro1.txt"), bytes) << row.Name;
    // Files made on many threads at once get the mode of a single run.
    EXPECT_EQ(std::filesystem::status(folder / "8" / row.Name / "ZAstro1.txt").permissions(),
              std::filesystem::status(single).permissions());
  }
  // The mask must be as before even after files were made on eight threads.
  EXPECT_EQ(Umask(), umaskBefore);

  // One place alone takes the jobs into its own run.
  const std::string lastRow = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
  WriteFile(folder / "one.csv", "name,latitude,longitude,zone\n" + lastRow);
  const CliRun one = RunTool({"batch", (folder / "one.csv").string(), "--output-dir",
                              (folder / "one").string(), "--jobs", "8"});
  EXPECT_EQ(one.code, 0) << one.err;
  // The result of the run on one thread is the measure again, so sharing one place's work among
  // the jobs must not change a byte.
  EXPECT_EQ(ReadFile(folder / "one" / "P23" / "ZAstro1.txt"),
            ReadFile(folder / "1" / "P23" / "ZAstro1.txt"));
}

// What is planted at a place's folder or file decides; batch writes only
// regular files of its own inside the output folder, and a refusal names the
// row and why, leaving what was there and anything it leads to as it was.
TEST(Batch, WritesOnlyRegularFilesInsideTheOutputFolder) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& out)> plant;
    std::string problem;            // "" when written; {} stands for the output folder
    std::set<std::string> entries;  // of out/A afterwards
    mode_t mode;                    // of out/A/ZAstro1.txt afterwards
  };
  // Makes a planter for a given mode. The chmod after the writing sets the mode exactly, whatever
  // the mask took away when the file was made.
  const auto earlier = [](mode_t mode) {
    return [mode](const std::filesystem::path& out) {
      std::filesystem::create_directory(out / "A");
      WriteFile(out / "A" / "ZAstro1.txt", "earlier$\r\n");
      ::chmod((out / "A" / "ZAstro1.txt").c_str(), mode);
    };
  };
  // With the mask set below, a new file gets 0666 less 022, which is 0644, while a file that was
  // there keeps its own 0600. The 0777 is the mode of a link itself on Linux: it shows that the
  // link is still a link and was not replaced.
  const Case cases[] = {
      {"nothing there", [](const auto&) {}, "", {"ZAstro1.txt"}, 0644},
      {"an earlier file of mode 0600", earlier(0600), "", {"ZAstro1.txt"}, 0600},
      {"a link at the file, out of the output folder",
       [](const auto& out) {
         std::filesystem::create_directory(out / "A");
         // The target is read from the folder the link is in: two steps up from out/A lies
         // foreign.txt, beside the output folder.
         std::filesystem::create_symlink("../../foreign.txt", out / "A" / "ZAstro1.txt");
       },
       "cannot write {}/A/ZAstro1.txt: it is a symbolic link",
       {"ZAstro1.txt"},
       0777},
      {"a link at the file, within the folder",
       [](const auto& out) {
         std::filesystem::create_directory(out / "A");
         WriteFile(out / "A" / "mine.txt", "mine");
         // This link stays within the place's own folder and is refused all the same; where a link
         // leads makes no difference.
         std::filesystem::create_symlink("mine.txt", out / "A" / "ZAstro1.txt");
       },
       "cannot write {}/A/ZAstro1.txt: it is a symbolic link",
       {"ZAstro1.txt", "mine.txt"},
       0777},
      {"a FIFO at the file",
       [](const auto& out) {
         // A plain open for writing would wait on a FIFO until someone reads it, so a batch that
         // opened it would hang instead of refusing the row.
         std::filesystem::create_directory(out / "A");
         ::mkfifo((out / "A" / "ZAstro1.txt").c_str(), 0600);
       },
       "cannot write {}/A/ZAstro1.txt: it is a FIFO",
       {"ZAstro1.txt"},
       0600},
      {"a link at the folder",
       [](const auto& out) {
         // Here the place's folder itself is the link. The empty set and the mode 0 mean that
         // nothing is looked up in out/A afterwards, as that would list the folder it leads to.
         std::filesystem::create_directory_symlink("../elsewhere", out / "A");
       },
       "{}/A is a symbolic link, not a folder of its own",
       {},
       0},
  };
  // A fixed mask, so that the expected 0644 does not hang on the shell the tests were started
  // from. It is put back after the last case.
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    // A new folder for each case, so that nothing planted or written earlier is still there.
    TempFolder folder;
    const auto out = folder / "out";
    std::filesystem::create_directories(out);
    std::filesystem::create_directory(folder / "elsewhere");
    WriteFile(folder / "foreign.txt", "foreign");
    ::chmod((folder / "foreign.txt").c_str(), 0640);
    c.plant(out);
    WriteFile(folder / "one.csv", "name,latitude,longitude,zone\nA,41 23 N,2 11 E,+1\n");
    const CliRun r =
        RunTool({"batch", (folder / "one.csv").string(), "--output-dir", out.string(), "-q"});
    std::string problem = c.problem;
    // Only known now, the output folder's path takes the place of the braces; a text without them
    // is left as it is.
    if (const auto at = problem.find("{}"); at != std::string::npos) {
      problem.replace(at, 2, out.string());
    }
    if (problem.empty()) {
      EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
      // With -q a batch without failures says nothing at all, not even its total.
      EXPECT_EQ(r.err, "") << c.name;
      // The start of a real output file; the older file began with other bytes, so it must have
      // been replaced.
      EXPECT_EQ(ReadFile(out / "A" / "ZAstro1.txt").rfind("; INITS$\r\n", 0), 0u) << c.name;
    } else {
      EXPECT_EQ(r.code, 1) << c.name;
      // The whole error output is compared: one refusal with the row's line, then the total.
      EXPECT_EQ(r.err, (folder / "one.csv").string() + ":2: " + problem + "\n0 places written to " +
                           out.string() + ", 1 failed\n")
          << c.name;
    }
    if (!c.entries.empty()) {
      // The full list of names, so a temporary file left behind would show up here as well.
      EXPECT_EQ(testing::EntryNames(out / "A"), c.entries) << c.name;
      EXPECT_EQ(testing::ModeOf(out / "A" / "ZAstro1.txt"), c.mode) << c.name;
    }
    EXPECT_EQ(ReadFile(folder / "foreign.txt"), "foreign") << c.name;
    // The foreign file's mode is checked besides its bytes, since a change of mode through the
    // link would leave the text as it was.
    EXPECT_EQ(testing::ModeOf(folder / "foreign.txt"), 0640u) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere")) << c.name;
    if (std::string(c.name) == "a link at the file, within the folder") {
      EXPECT_EQ(ReadFile(out / "A" / "mine.txt"), "mine");
    }
  }
  ::umask(mask);
}

TEST(Batch, RefusalsBeforeAnyRow) {
  TempFolder folder;
  const std::string csv = (folder / "places.csv").string();
  WriteFile(csv, "name,latitude,longitude,zone\nA,1 0 N,1 0 E,0\n");
  const std::string out = (folder / "out").string();
  const std::string sparse = (folder / "sparse.csv").string();
  WriteFile(sparse, "name,tz\n");
  // 3 << 30 bytes are 3 GiB, the 3072.0 MiB of the message. Extending the file this way writes no
  // data, and on a file system with sparse files it takes hardly any space.
  std::filesystem::resize_file(sparse, std::uintmax_t{3} << 30);
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // Code 2 is for a command line that is refused as such, code 1 for one that was understood but
  // whose date, file or folder cannot be used. An empty text means that only the program's name in
  // front is checked. /dev/zero never ends a line, so its header goes past the row limit; what
  // /dev/urandom brings differs each time, so only the path is compared.
  const Case cases[] = {
      {{"batch", csv}, 2, ""},
      {{"batch", "--output-dir", out}, 2, ""},
      {{"batch", csv, "--output-dir", ""}, 2, "tavren-cli: --output-dir: the path is empty\n"},
      {{"batch", csv, "--output-dir", out, "--jobs", "0"}, 2, ""},
      {{"batch", csv, "--output-dir", out, "--from", "yesterday"},
       1,
       "tavren-cli: --from: \"yesterday\" is not a date like 2024-12-21 or 21-Dec-2024\n"},
      {{"batch", (folder / "none.csv").string(), "--output-dir", out},
       1,
       "tavren-cli: cannot read " + (folder / "none.csv").string() +
           ": No such file or directory\n"},
      {{"batch", folder.Path().string(), "--output-dir", out},
       1,
       "tavren-cli: cannot read " + folder.Path().string() + ": a folder\n"},
      {{"batch", csv, "--output-dir", csv}, 1, "tavren-cli: cannot make the folder " + csv},
      // Input without end: refused on its size, or where it goes past a limit.
      {{"batch", sparse, "--output-dir", out},
       1,
       "tavren-cli: cannot read " + sparse +
           ": 3072.0 MiB, more than a places file may hold (64 MiB)\n"},
      {{"batch", "/dev/zero", "--output-dir", out},
       1,
       "/dev/zero:1: header: longer than 64 KiB, more than a row of a places file may hold\n"},
      {{"batch", "/dev/urandom", "--output-dir", out}, 1, "/dev/urandom:"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunTool(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, "");
    if (c.err.empty()) {
      EXPECT_EQ(r.err.rfind("tavren-cli: ", 0), 0u) << r.err;
    } else {
      // Only as much of the message is compared as the case gives, so a case may leave off an
      // ending that varies.
      EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
  }
  // None of these refusals may have made the output folder, not even those that come only once the
  // input is being read.
  EXPECT_FALSE(std::filesystem::exists(out));

  WriteFile(csv, "name,zone\n");
  const CliRun header = RunTool({"batch", csv, "--output-dir", out});
  EXPECT_EQ(header.code, 1);
  EXPECT_EQ(header.err,
            csv +
                ":1: header: the columns latitude, longitude and zone, or tz, or place, are "
                "needed\n");
}

// The rows are run as they are read; input that goes past the file's limit
// stops the batch once the rows before it are written and reported.
TEST(Batch, RunsRowsAsTheyAreReadUpToTheFilesLimit) {
  const std::string header = "name,latitude,longitude,zone,from,to\n";
  std::string csv = header;
  std::size_t tenRows = 0;
  // Counting from 10 to 39 keeps each name at two digits, so the rows have the same length.
  for (int i = 10; i < 40; ++i) {
    csv += "P" + std::to_string(i) + ",1 0 N,1 0 E,0,2025-03-01,2025-03-08\n";
    // The size of the header and the first ten rows, P10 to P19. As the file's limit it falls
    // exactly on a line end.
    if (i == 19) tenRows = csv.size();
  }
  const PlacesLimits limits{tenRows, 1 << 10};
  GenerationSettings defaults = testing::ReferenceSettings();
  // Less to work out and write for each place; this test is about which rows run, not what their
  // files hold.
  defaults.WantSunData = defaults.WantSigns = false;
  TempFolder folder;
  PlacesReader reader(TextSource(csv), {}, limits);
  BatchSource source;
  std::size_t asked = 0;
  // Counts how often the batch asks for a row, including the call that throws.
  source.Next = [&] {
    ++asked;
    return reader.Next();
  };
  source.MayUseZones = reader.HasTzColumn();
  std::vector<int> lines;
  BatchListener listener;
  // The list has no lock, though three jobs run: the test counts on the reports coming one at a
  // time.
  listener.OnReport = [&](const BatchReport& report) {
    EXPECT_TRUE(report.Written) << report.Line;
    lines.push_back(report.Line);
  };
  try {
    RunBatch(source, folder.Path(), defaults, 3, listener);
    ADD_FAILURE() << "the whole file was read";
  } catch (const PlacesFileError& e) {
    EXPECT_EQ(e.Line(), 12);
  }
  std::vector<int> expected(10);
  // Fills in 2 to 11, the lines of the ten rows in the order they must be reported.
  std::iota(expected.begin(), expected.end(), 2);
  // By the time the error leaves RunBatch, the rows read before it have been reported, in line
  // order.
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(testing::EntryCount(folder.Path()), 10);
  // Ten rows and the one call that met the limit: after the error the source is not asked again.
  EXPECT_EQ(asked, 11u);
}

// A batch on four threads killed as a temporary file gets its name, the n-th
// of the run for a random n: each place's folder holds the file of an
// uninterrupted run or nothing, and the batch ends by the signal once its
// workers are done.
TEST(Batch, ABatchKilledWhileAFileIsReplacedLeavesWholeFilesAndNothingElse) {
  const std::vector<BatchRow> rows = ShortRows(32);
  GenerationSettings defaults = testing::ReferenceSettings();
  defaults.WantSunData = defaults.WantSigns = false;  // more files a second
  TempFolder folder;
  std::filesystem::create_directory(folder / "whole");
  // The uninterrupted run that the later files are compared with.
  RunBatch(rows, folder / "whole", defaults, 4);

  const unsigned seed = testing::TestSeed();
  // The seed is shown with a failure, so that the same choice of files can be tried again.
  SCOPED_TRACE(testing::SeedTrace(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 16; ++round) {
    // The rounds take turns: SIGINT in the even ones and SIGTERM in the odd ones, eight of each.
    const int signal = round % 2 ? SIGTERM : SIGINT;
    const auto out = folder / std::to_string(round);
    const int events = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(events, 0);
    // A watch can be set only on a folder that exists, so the folders are made here, before the
    // batch starts. That also means that an empty folder is a correct result for a place not
    // reached.
    for (const BatchRow& row : rows) {
      std::filesystem::create_directories(out / row.Name);
      ASSERT_GE(::inotify_add_watch(events, (out / row.Name).c_str(), IN_CREATE), 0);
    }
    // The child has only the thread that called fork; the batch then starts its workers afresh
    // inside it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_DFL);  // whatever the suite was started with
      // A signal blocked in the parent would stay blocked in the child and never end it, so the
      // mask is emptied.
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      // An exception becomes exit code 2, which the parent counts as a failure. _exit leaves
      // without running the parent's exit handlers or writing out its buffered output a second
      // time.
      try {  // never back into the rest of the suite
        RunBatch(rows, out, defaults, 4);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    // From 0 to 31, as there are 32 rows; 0 means the signal is sent as soon as the first
    // temporary name is seen.
    const std::size_t nth = random() % rows.size();
    std::size_t named = 0;
    pollfd ready{events, POLLIN, 0};
    // Goes on until nth + 1 names have been seen. The wait is at most ten seconds for each read,
    // so a child that makes fewer names cannot hold the test for ever.
    while (named <= nth && ::poll(&ready, 1, 10000) == 1) {
      // The bytes are read in place as inotify_event, so the buffer needs that type's alignment.
      alignas(inotify_event) char buffer[4096];
      const ssize_t length = ::read(events, buffer, sizeof buffer);
      // One read may bring several events. A failed read gives -1, and the loop is then not
      // entered.
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Counts only names that start with a dot, as the temporary files' names do; the name of
        // the finished file does not count. An event with len 0 carries no name to look at.
        named += event->len > 0 && event->name[0] == '.';
        // Events differ in length: the fixed part is followed by len bytes of name with its
        // padding.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    ::kill(child, signal);
    ::close(events);
    int status = 0;
    // Waits for the child to end before the folders are looked at, so nothing is still being
    // written.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The signal may come after the last file was done, so a normal end with code 0 is accepted
    // too.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "signal " << signal << ": status " << status;
    for (const BatchRow& row : rows) {
      for (const auto& file : std::filesystem::directory_iterator(out / row.Name)) {
        const auto name = file.path().filename();
        // Any other name would be a temporary file left behind.
        EXPECT_EQ(name, "ZAstro1.txt") << "signal " << signal << " at file " << nth;
        if (name == "ZAstro1.txt") {
          // Whatever stands under the final name must be complete; a file cut short by the signal
          // would differ here.
          EXPECT_EQ(ReadFile(file.path()), ReadFile(folder / "whole" / row.Name / "ZAstro1.txt"))
              << file.path();
        }
      }
    }
  }
}

// A signal the program handles stops the batch with an error once the files
// being written are whole; one it ignores is left alone, as `nohup` expects.
TEST(Batch, AHandledSignalStopsTheBatchAndAnIgnoredOneDoesNot) {
  // Twelve rows on four threads: the signal comes with the first report, when there are still rows
  // to be stopped.
  const std::vector<BatchRow> rows = ShortRows(12);
  const GenerationSettings defaults = testing::ReferenceSettings();
  // Static because a handler cannot capture anything, and of the type that the language lets a
  // signal handler write.
  static volatile std::sig_atomic_t handled = 0;
  struct Case {
    int signal;
    void (*action)(int);
    bool stops;
  };
  const Case cases[] = {
      {SIGINT, [](int) { handled = 1; }, true},
      {SIGHUP, SIG_IGN, false},
  };
  for (const Case& c : cases) {
    handled = 0;
    // The old action is kept and put back after the case, as it holds for the whole test program.
    const auto previous = std::signal(c.signal, c.action);
    TempFolder folder;
    std::size_t reports = 0;
    BatchListener listener;
    listener.OnReport = [&](const BatchReport&) {
      // Sent from within the first report, so the signal arrives in the middle of the batch
      // without any waiting.
      if (reports++ == 0) ::kill(::getpid(), c.signal);
    };
    try {
      RunBatch(rows, folder.Path(), defaults, 4, listener);
      // Reached only when RunBatch returned, which is right for the ignored signal alone; each of
      // the twelve rows must then be reported and have its folder.
      EXPECT_FALSE(c.stops) << c.signal;
      EXPECT_EQ(reports, rows.size());
      EXPECT_EQ(testing::EntryCount(folder.Path()), static_cast<int>(rows.size()));
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(c.stops) << c.signal;
      EXPECT_STREQ(e.what(), "interrupted");
      // The handler the program had set ran as well, so the batch does not keep the signal to
      // itself.
      EXPECT_EQ(handled, 1);
      // Some rows were left undone, so the batch stopped early and did not merely report the
      // signal at its end.
      EXPECT_LT(reports, rows.size());
    }
    std::signal(c.signal, previous);
    // Holds for both cases: however the batch ended, the places' folders contain finished files
    // and no temporary ones.
    for (const auto& place : std::filesystem::directory_iterator(folder.Path())) {
      for (const auto& file : std::filesystem::directory_iterator(place.path())) {
        EXPECT_EQ(file.path().filename(), "ZAstro1.txt") << file.path();
      }
    }
  }
}

}  // namespace
}  // namespace tavren
