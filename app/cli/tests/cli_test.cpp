/*
 * Runs the command-line tool inside the test process, one argument list at a time, and compares
 * exit code, standard output and standard error, often byte for byte. Code 0 is success, with
 * warnings or without; 2 is a command line that cannot be parsed; 1 is a value that is refused or
 * an output that cannot be written. Tests that write files do so in temporary folders of their own
 * and read the result back. Those about the default output folder also replace the environment and
 * the program folder until the end of a scope. The final test hands RunCli a failing stream
 * directly, since RunTool supplies string streams.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "app/cli/tests/cli_run.h"
#include "app/program_folder.h"
#include "calendar/clock.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

using testing::CliRun;
using testing::RunTool;

TEST(Cli, HelpAndVersionGoToStdout) {
  // The first element spells out its type because the loop deduces the list's element type from
  // it; a bare braced list gives nothing to deduce from.
  for (const auto& args : {std::vector<std::string>{"--help"}, {"generate", "--help"}}) {
    const CliRun r = RunTool(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  for (const char* flag : {"--version", "-V"}) {
    const CliRun version = RunTool({flag});
    EXPECT_EQ(version.code, 0) << flag;
    // The whole text is compared, so a new version number or credit line has to be changed here
    // too.
    EXPECT_EQ(version.out,
              "tavren-cli 1.0.0\nTowns: GeoNames (https://www.geonames.org/), CC BY 4.0\n")
        << flag;
  }
}

// A line that names a subcommand first builds only that one: each of the help's
// subcommands must still be the one that answers to its name.
TEST(Cli, EverySubcommandOfTheHelpAnswersToItsName) {
  // The names come from the help text itself, so a subcommand added there is covered without an
  // edit here.
  const CliRun help = RunTool({"--help"});
  const std::size_t list = help.out.find("Subcommands:\n");
  ASSERT_NE(list, std::string::npos) << help.out;
  // 13 is the length of "Subcommands:\n": eleven letters, the colon and the newline. Reading
  // starts at the first line of the list.
  std::istringstream lines(help.out.substr(list + 13));
  int seen = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    // A blank line yields no word and is skipped. The first word of any other line up to the end
    // of the help counts as a subcommand, so a wrapped description or a section after the list
    // would fail the test.
    if (!(words >> name)) continue;
    ++seen;
    const CliRun r = RunTool({name, "--help"});
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    // The space after the name keeps a longer name that merely starts the same from matching.
    EXPECT_NE(r.out.find("Usage: tavren-cli " + name + " "), std::string::npos) << r.out;
  }
  // Without this, an empty list would pass, as the loop would have checked nothing.
  EXPECT_GT(seen, 0);
}

// The help says what the command does: plot refuses --place beside
// --latitude as show does, and year, which has no place, has --tz fill none.
TEST(Cli, TheHelpTellsWhatTheOptionsDo) {
  // Returns the help line that starts with two spaces and `start`, without its newline, or an
  // empty string when there is none, which then fails the checks below. `at` is the newline before
  // the line: in "A\n  --x\nB" it is 1, the next newline is at 7, and the 7 - 1 - 1 = 5 characters
  // from 2 are "  --x". On a last line without a newline the length is huge and substr stops at
  // the end.
  const auto lineOf = [](const std::string& help, const std::string& start) {
    const std::size_t at = help.find("\n  " + start);
    return at == std::string::npos ? std::string()
                                   : help.substr(at + 1, help.find('\n', at + 1) - at - 1);
  };
  for (const char* command : {"show", "plot"}) {
    // CLI11 lists the excluded options in no fixed order.
    const std::string place = lineOf(RunTool({command, "--help"}).out, "--place TEXT");
    // The names are looked for one by one, so their order on the line does not matter.
    EXPECT_NE(place.find("Excludes:"), std::string::npos) << command << ": " << place;
    EXPECT_NE(place.find("--latitude"), std::string::npos) << command << ": " << place;
    EXPECT_NE(place.find("--longitude"), std::string::npos) << command << ": " << place;
  }
  const CliRun both = RunTool(
      {"plot", "year.txt", "--place", "Madrid", "--latitude", "40 0 N", "--output", "year.svg"});
  // The test creates no year.txt. Code 2 together with "excludes" shows that the clash of options
  // is what ends the run.
  EXPECT_EQ(both.code, 2);
  EXPECT_NE(both.err.find("excludes"), std::string::npos) << both.err;

  const std::string day = RunTool({"day", "--help"}).out;
  EXPECT_NE(day.find("the place (its principal city)"), std::string::npos) << day;
  const std::string year = RunTool({"year", "--help"}).out;
  EXPECT_NE(year.find("fills --zone, --dst1 and --dst2 that are not given"), std::string::npos)
      << year;
  // This searches the entire help for the bare letters, so a word such as "replace" in any
  // description of year would fail it as well.
  EXPECT_EQ(year.find("place"), std::string::npos) << year;
}

// A mistake names the word the user typed, the nearest right one when it is
// a likely slip, and where to read on.
TEST(Cli, UsageMistakesNameTheWordAndTheNearestRightOne) {
  struct Case {
    std::vector<std::string> args;
    // Compared as a prefix. An entry that ends in \n also pins the end of the line, while "one of
    // generate," stops early because the list of names goes on.
    std::string message;  // the first line of stderr
    std::string hint;     // the second
  };
  const std::string subcommands = "Run tavren-cli --help for the subcommands.";
  const std::string generate = "Run tavren-cli generate --help for its options.";
  // In the entries with control characters, \x1b is followed by ] or [, or ends the string. None
  // of these is a hex digit, so the C++ escape ends there and the argument holds the single byte
  // 0x1b. The expected text has a doubled backslash, so it holds the four visible characters \x1b.
  const Case cases[] = {
      {{"generat"}, "there is no subcommand generat; did you mean generate?", subcommands},
      {{"dya", "2000-01-01"}, "there is no subcommand dya; did you mean day?", subcommands},
      {{"frobnicate"}, "there is no subcommand frobnicate", subcommands},
      {{"generate", "--lattitude", "41 23 N"},
       "generate has no option --lattitude; did you mean --latitude?",
       generate},
      {{"generate", "--logitude=2 11 E"},
       "generate has no option --logitude; did you mean --longitude?",
       generate},
      {{"generate", "--bogus"}, "generate has no option --bogus", generate},
      {{"generate", "--zone", "1", "--zone", "2"}, "--zone is given twice; give it once", generate},
      {{"--zone", "1"}, "a subcommand comes before --zone: one of generate,", subcommands},
      // What was typed reaches the terminal escaped.
      {{"\x1b]0;x\a"}, "there is no subcommand \\x1b]0;x\\x07\n", subcommands},
      {{"generate", "--\x1b[2J"}, "generate has no option --\\x1b[2J\n", generate},
      {{"generate", "stray\x1b"},
       "The following argument was not expected: stray\\x1b\n",
       generate},
  };
  for (const Case& c : cases) {
    const CliRun r = RunTool(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(r.err.rfind("tavren-cli: " + c.message, 0), 0u) << r.err;
    // If stderr has no newline, npos + 1 wraps to 0 and the next check compares the whole text
    // with the hint, which fails without throwing.
    const std::size_t secondLine = r.err.find('\n') + 1;
    // The rest of stderr is taken, so nothing may follow the hint line.
    EXPECT_EQ(r.err.substr(secondLine), c.hint + "\n") << r.err;
  }
}

// Covers no arguments at all, an unknown subcommand, an unknown option, an option without its
// value and an empty output path. The empty path counts as bad usage here, unlike a malformed
// zone, which exits with 1.
TEST(Cli, BadUsageExitsTwo) {
  for (const auto& args : {std::vector<std::string>{},
                           {"frobnicate"},
                           {"generate", "--bogus"},
                           {"generate", "--zone"},
                           {"generate", "--output", ""}}) {
    const CliRun r = RunTool(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("tavren-cli: ", 0), 0u) << r.err;
  }
}

// The two dates are written in different forms on purpose: both year-month-day and day-month
// name-year must be accepted.
TEST(Cli, GenerateWritesTheFileAndPrintsItsPath) {
  TempFolder folder;
  const std::string path = (folder / "out.txt").string();
  const CliRun r =
      RunTool({"generate", "--from", "2024-12-21", "--to", "21-Dec-2025", "--zone", "+1",
               "--no-sun", "--no-dst", "--no-signs", "--no-moon", "--output", path});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, path + "\n");
  const std::string file = ReadFile(path);
  // The 28 bytes are the 10 of the heading, its \r\n included, and the first 18 of the line below.
  // The file keeps \r\n line ends on every platform, so they are compared as they stand.
  EXPECT_EQ(file.substr(0, 28), "; INITS$\r\nBCJB+BE@O+BCJB+CL+");
}

TEST(Cli, GenerateByEitherMethod) {
  // The reference method is the default; the precise one writes other times
  // in the same blocks, also where the reference method once refused the place.
  TempFolder folder;
  const std::vector<std::string> args = {"generate",    "--latitude", "61 30 N",
                                         "--longitude", "32 19 E",    "--zone",
                                         "+2",          "--from",     "2025-01-01"};
  std::map<std::string, std::string> files;
  // The empty string stands for a run without --method and is also its key in `files`. "Precise"
  // has a capital to show that the case of the name is ignored.
  for (const std::string method : {"", "reference", "Precise"}) {
    const std::string path = (folder / ("out-" + method + ".txt")).string();
    std::vector<std::string> run = testing::Joined(args, {"--output", path});
    if (!method.empty()) run = testing::Joined(run, {"--method", method});
    const CliRun r = RunTool(run);
    EXPECT_EQ(r.code, 0) << method << ": " << r.err;
    files[method] = ReadFile(path);
  }
  EXPECT_EQ(files[""], files["reference"]);
  // This also catches runs that all leave empty files, which the equality above would let through.
  EXPECT_NE(files["Precise"], files["reference"]);
  // The leading 30 bytes do not depend on the method.
  EXPECT_EQ(files["Precise"].substr(0, 30), files["reference"].substr(0, 30));
}

// The report follows the path on standard output, while warnings go to stderr and leave the exit
// code at 0.
TEST(Cli, GenerateReportsTheSunPiecesAndWarnsWhereTheDeviceFallsShort) {
  TempFolder folder;
  const std::string path = (folder / "ZAstro1.txt").string();
  struct Case {
    std::vector<std::string> args;
    std::string report, warnings;
  };
  // An empty report belongs to the runs with --no-sun. The third case asks for 2031, one year past
  // the last daylight-saving change, and so gets two warnings, the one on accuracy first. In the
  // fourth, 2024-12-01 lies before the start of 2024-12-21, which is warned about but not refused.
  const Case cases[] = {
      {{"--no-dst", "--no-signs"},
       "sun pieces: 15 (tolerance 2 min), within 4 min of the daily times\n",
       ""},
      {{"--no-sun", "--no-moon"}, "", ""},
      {{"--latitude", "60 0 N", "--no-signs", "--to", "2031-01-01"},
       "sun pieces: 19 (tolerance 15 min), within 17 min of the daily sunrise and sunset, 488 min "
       "of the twilight times\n",
       "tavren-cli: warning: the device's sunrise and sunset will be off by up to 17 min at this "
       "latitude and its twilight times by up to 488 min; the sun pieces needed a tolerance of "
       "15 min; --method precise reads them within 3 min (sunrise and sunset) and 13 min "
       "(twilight)\n"
       "tavren-cli: warning: the dates reach 2031, but the file holds daylight-saving changes for "
       "2000 to 2030 only: the device has none for 2031\n"},
      {{"--no-sun", "--no-dst", "--to", "2024-12-01"},
       "",
       "tavren-cli: warning: the final date comes before the starting date, so the Moon block "
       "holds no days\n"},
  };
  for (const Case& c : cases) {
    // The start date is fixed because the piece counts and minutes compared below belong to a
    // particular range of dates.
    std::vector<std::string> args = {"generate", "--from", "2024-12-21", "--output", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = RunTool(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, path + "\n" + c.report) << c.args.front();
    EXPECT_EQ(r.err, c.warnings) << c.args.front();
  }
}

// An installed program's folder is read-only to its user: the file goes to
// the documents folder, made when missing, and the command says so.
TEST(Cli, GenerateWithoutOutputWritesBesideTheProgramOrInTheDocumentsFolder) {
  TempFolder home, unpacked;
  testing::ReadOnlyFolder installed;
  std::filesystem::create_directories(home / ".config");
  // A folder name other than "Documents" proves that this file was read: the fallback in the next
  // test has that plain English name.
  WriteFile(home / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  const std::filesystem::path documents = home / "Dokumente";
  // The XDG variables are given no value, so that the settings of whoever runs the tests cannot
  // choose the folder; HOME leads to the temporary one.
  const testing::ScopedEnv env({{"XDG_DOCUMENTS_DIR", std::nullopt},
                                {"XDG_CONFIG_HOME", std::nullopt},
                                {"HOME", home.Path().string()}});
  const std::vector<std::string> args = {"generate", "--no-sun", "--no-dst", "--no-signs"};
  {
    // The block ends this override before the next one begins, so the two program folders do not
    // overlap.
    const ScopedProgramFolderOverride program(installed.Path(), testing::ModeAllowsWriting);
    const CliRun r = RunTool(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, (documents / "ZAstro1.txt").string() + "\n");
    EXPECT_EQ(r.err, "tavren-cli: the program's folder " + installed.Path().string() +
                         " is not writable, so ZAstro1.txt goes to the documents folder " +
                         documents.string() + "\n");
    EXPECT_EQ(ReadFile(documents / "ZAstro1.txt").substr(0, 10), "; INITS$\r\n");
    // Nothing may be left in the program folder, not even a file made to try whether it is
    // writable.
    EXPECT_EQ(testing::EntryCount(installed.Path()), 0);
  }
  {
    const ScopedProgramFolderOverride program(unpacked.Path(), testing::ModeAllowsWriting);
    const CliRun r = RunTool(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, (unpacked / "ZAstro1.txt").string() + "\n");
    EXPECT_EQ(r.err, "");
    // The one entry is the output itself, so no temporary file stays beside it.
    EXPECT_EQ(testing::EntryCount(unpacked.Path()), 1);
  }
}

// A user-dirs.dirs that is a FIFO nobody writes stopped generate for good;
// now it is passed over in one line that names the folder used instead.
TEST(Cli, GenerateGoesOnPastAUserDirsThatIsNoRegularFile) {
  TempFolder home;
  testing::ReadOnlyFolder installed;
  std::filesystem::create_directories(home / ".config");
  const std::filesystem::path userDirs = home / ".config" / "user-dirs.dirs";
  // Opening a FIFO to read normally blocks until a writer opens it, so a plain read here would
  // hang the test. It is an ASSERT because without the FIFO the rest would only test a missing
  // file.
  ASSERT_EQ(::mkfifo(userDirs.c_str(), 0600), 0);
  const std::filesystem::path documents = home / "Documents";
  const testing::ScopedEnv env({{"XDG_DOCUMENTS_DIR", std::nullopt},
                                {"XDG_CONFIG_HOME", std::nullopt},
                                {"HOME", home.Path().string()}});
  const ScopedProgramFolderOverride program(installed.Path(), testing::ModeAllowsWriting);
  const CliRun r = RunTool({"generate", "--no-sun", "--no-dst", "--no-signs"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, (documents / "ZAstro1.txt").string() + "\n");
  // Only the first line is compared, as the note on the unwritable program folder may follow. Were
  // there no newline, npos + 1 would be 0 and the empty result would fail the check.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
            "tavren-cli: ignored " + userDirs.string() +
                ": it is a FIFO, not a regular file; the documents folder is " +
                documents.string() + "\n");
  EXPECT_EQ(ReadFile(documents / "ZAstro1.txt").substr(0, 10), "; INITS$\r\n");
}

// Decimal degrees are the whole minutes they round to, and generate says which.
TEST(Cli, GenerateTakesDecimalDegreesAndSaysWhatItUsed) {
  TempFolder folder;
  const std::string decimal = (folder / "decimal.txt").string();
  const std::string given = (folder / "given.txt").string();
  const std::vector<std::string> common = {"generate", "--no-sun", "--no-signs", "--from",
                                           "2024-12-21"};
  // 0.3833 of a degree is 22.998 minutes and rounds to 23; 0.1833 is 10.998 and rounds to 11. Both
  // runs therefore describe the same place. The latitude has no letter and is taken as north,
  // while the longitude shows that a letter may follow a decimal too.
  const CliRun d = RunTool(testing::Joined(
      common, {"--latitude", "41.3833", "--longitude", "2.1833 E", "--output", decimal}));
  const CliRun g = RunTool(testing::Joined(
      common, {"--latitude", "41 23 N", "--longitude", "2 11 E", "--output", given}));
  // Comparing the files makes sense only if both runs wrote one, so a failure here ends the test.
  ASSERT_EQ(d.code, 0) << d.err;
  ASSERT_EQ(g.code, 0) << g.err;
  EXPECT_EQ(ReadFile(decimal), ReadFile(given));
  EXPECT_EQ(d.err,
            "tavren-cli: --latitude 41.3833 is 41° 23' N, to the whole minute the file holds\n"
            "tavren-cli: --longitude 2.1833 E is 2° 11' E, to the whole minute the file holds\n");
  EXPECT_EQ(g.err, "") << "degrees and minutes are used as given";
  // The commands that read a place say the same.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"day", "2025-07-03"},
        std::vector<std::string>{"show", given, "--date", "2025-07-03"}}) {
    // show reads the file that the second generate run wrote above, so this loop has to come after
    // it.
    const CliRun r =
        RunTool(testing::Joined(command, {"--latitude", "41.3833", "--longitude", "2.1833 E"}));
    EXPECT_EQ(r.code, 0) << command.front() << ": " << r.err;
    // The notes must match those of generate to the byte, latitude first.
    EXPECT_EQ(r.err, d.err) << command.front();
  }
}

// The file alone on standard output, for a pipe; what the run says goes to stderr.
TEST(Cli, GenerateToStandardOutputWritesTheFileAndNothingElse) {
  const CliRun r = RunTool({"generate", "--from", "2024-12-21", "--output", "-"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The stored file is compared whole, so a change to any default setting or to the format means
  // that file must change too.
  EXPECT_EQ(r.out, ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / "default-2024-12-21.txt"));
  // The same report goes to standard output when the file has a path; here it moves to stderr and
  // gains the program's prefix.
  EXPECT_EQ(r.err,
            "tavren-cli: sun pieces: 15 (tolerance 2 min), within 4 min of the daily times\n");
  const CliRun refused = RunTool({"generate", "--zone", "x", "--output", "-"});
  EXPECT_EQ(refused.code, 1);
  // The settings have to be checked before the first byte is written, since a pipe cannot take
  // back what it was given.
  EXPECT_EQ(refused.out, "") << "no part of a file for a refused run";
}

TEST(Cli, RefusedSettingsExitOneAndLeaveTheEarlierFile) {
  TempFolder folder;
  const std::string path = (folder / "ZAstro1.txt").string();
  // Known contents let the loop tell a file left alone from one that was emptied or rewritten.
  WriteFile(path, "earlier$\r\n");
  const std::string negativeLatitude =
      " has a negative number; the letter N or S gives the hemisphere (for example \"41 23 N\" or "
      "\"41.3833 N\")\n";
  const std::string notARule =
      " is not a rule: occurrence, weekday, \"of\", month, \"at\", hour, \"is\", hour (for "
      "example \"Last Sunday of March at 02:00 is 03:00\")\n";
  const std::string notWhole = " is not a whole number: the file holds whole hours\n";
  const std::string notAZone = " hours is not a zone of the world (-12 to +14 hours)\n";
  struct Case {
    std::vector<std::string> args;
    // Unlike the usage messages, this is all that follows the prefix, and it is compared exactly.
    std::string message;  // after "tavren-cli: "
  };
  // Several entries sit just past a limit: 90 30 N has allowed degrees but is over 90 in all, and
  // 2089-09-17 is one day late. 32767 32767 N shows that minutes are checked before degrees. From
  // 2089-01-01 the default end is 2090-01-01, so the message names --to although it was not given.
  // 1950-01-01 to 2050-01-01 lies within the allowed dates, but 100 × 365 days plus 25 leap days
  // make 36525, more than 32767. Values such as -546 begin with a dash and must still be read as
  // values, not options.
  const Case cases[] = {
      {{"--latitude", "41 23 Q"}, "--latitude: the hemisphere \"Q\" is not N or S\n"},
      {{"--latitude", "91 0 N"},
       "--latitude: a latitude is at most 90 degrees, not 91 degrees 0 minutes\n"},
      {{"--latitude", "90 30 N"},
       "--latitude: a latitude is at most 90 degrees, not 90 degrees 30 minutes\n"},
      {{"--latitude", "180 0 S"},
       "--latitude: a latitude is at most 90 degrees, not 180 degrees 0 minutes\n"},
      {{"--latitude", "32767 32767 N"}, "--latitude: minutes run from 0 to 59, not 32767\n"},
      {{"--latitude", "41 60 N"}, "--latitude: minutes run from 0 to 59, not 60\n"},
      {{"--latitude", "41 75 N"}, "--latitude: minutes run from 0 to 59, not 75\n"},
      {{"--latitude", "-41 23 N"}, "--latitude: \"-41 23 N\"" + negativeLatitude},
      {{"--latitude", "41 -23 N"}, "--latitude: \"41 -23 N\"" + negativeLatitude},
      {{"--longitude", "181 0 E"},
       "--longitude: a longitude is at most 180 degrees, not 181 degrees 0 minutes\n"},
      {{"--longitude", "999 59 W"},
       "--longitude: a longitude is at most 180 degrees, not 999 degrees 59 minutes\n"},
      {{"--longitude", "2 -11 E"},
       "--longitude: \"2 -11 E\" has a negative number; the letter E or W gives the hemisphere "
       "(for example \"2 11 E\" or \"2.1833 E\")\n"},
      {{"--longitude", "2.18 11"},
       "--longitude: \"2.18 11\" is not degrees, minutes and E or W, nor decimal degrees and E or "
       "W (for example \"2 11 E\" or \"2.1833 E\")\n"},
      {{"--longitude", "2.18 N"}, "--longitude: the hemisphere \"N\" is not E or W\n"},
      {{"--zone", "one"}, "--zone: \"one\" is not a number\n"},
      {{"--zone", "600"}, "--zone: 600" + notAZone},
      {{"--zone", "500"}, "--zone: 500" + notAZone},
      {{"--zone", "-546"}, "--zone: -546" + notAZone},
      {{"--zone", "15"}, "--zone: 15" + notAZone},
      {{"--zone", "5.5"}, "--zone: \"5.5\"" + notWhole},
      {{"--zone", "0.5"}, "--zone: \"0.5\"" + notWhole},
      {{"--zone", ".5"}, "--zone: \".5\"" + notWhole},
      {{"--zone", "1."}, "--zone: \"1.\"" + notWhole},
      {{"--zone", "+-1"}, "--zone: \"+-1\" is not a number\n"},
      {{"--from", "1900-01-01"},
       "--from: 1900-01-01 is outside the dates the file can hold (1910-04-15 to 2089-09-16)\n"},
      {{"--from", "2024-01-01", "--to", "2089-09-17"},
       "--to: 2089-09-17 is outside the dates the file can hold (1910-04-15 to 2089-09-16)\n"},
      {{"--from", "2089-01-01"},
       "--to (one year after --from): 2090-01-01 is outside the dates the file can hold "
       "(1910-04-15 to 2089-09-16)\n"},
      {{"--from", "1950-01-01", "--to", "2050-01-01"},
       "--to: the range 1950-01-01 to 2050-01-01 spans 36525 days; the Moon block holds at most "
       "32767\n"},
      {{"--dst2", "Last Funday of October at 03:00 is 02:00"},
       "--dst2: \"Funday\" is not a weekday (Monday to Sunday)\n"},
      {{"--dst1", "Last Sunday of March at -1 is 03:00"},
       "--dst1: \"-1\" is not an hour of the list (00:00 to 23:00)\n"},
      {{"--dst1", "Last Sunday October 03:00 02:00"},
       "--dst1: \"Last Sunday October 03:00 02:00\"" + notARule},
      {{"--dst2", "is of Last at Sunday is October 03:00 02:00 of"},
       "--dst2: \"is of Last at Sunday is October 03:00 02:00 of\"" + notARule},
      {{"--method", "exact"}, "--method: \"exact\" is not a method: reference or precise\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"generate", "--output", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun r = RunTool(args);
    EXPECT_EQ(r.code, 1) << c.message;
    // The message is all of stderr, so a refused run adds no warning or hint.
    EXPECT_EQ(r.err, "tavren-cli: " + c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(path), "earlier$\r\n");
    // A count of 1 shows that no half-written or temporary file was left beside the earlier one.
    EXPECT_EQ(testing::EntryCount(folder.Path()), 1) << c.message;
  }
}

// Standard output that takes nothing, as /dev/full or a full disk does.
class RefusingBuffer : public std::streambuf {
 protected:
  // The buffer has no space of its own, so each character written arrives here. Returning eof
  // makes the stream set its bad bit. Flushing still succeeds, as the inherited sync reports no
  // error, so the failure shows in the stream's state after a write.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(Cli, OutputThatCannotBeWrittenExitsOne) {
  TempFolder folder;
  const std::string data = (folder / "ZAstro1.txt").string();
  const std::vector<std::string> generate = {"generate",   "--from",   "2024-12-21", "--to",
                                             "2024-12-31", "--output", data};
  // This run has a working stream and creates the file that the decode commands read. It also
  // shows that the same arguments succeed when the output can be written.
  ASSERT_EQ(RunTool(generate).code, 0);
  for (const auto& args : {generate,
                           {"decode", data},
                           {"decode", "--json", data},
                           {"tz", "Europe/Madrid", "--year", "2024"},
                           {"day", "2000-06-21"},
                           {"year", "2025"},
                           {"position", "mars", "--day-number", "0"},
                           {"--help"}}) {
    // A fresh buffer and stream are made for each command because the bad bit stays set once a
    // write has failed.
    RefusingBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunCli(args, out, err), 1) << args[0];
    // Exactly one message is allowed, whichever command was writing, and --help is held to the
    // same rule.
    EXPECT_EQ(err.str(), "tavren-cli: cannot write the standard output\n") << args[0];
  }
}

}  // namespace
}  // namespace tavren
