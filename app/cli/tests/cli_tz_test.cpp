/*
 * Runs the command-line tool's tz, generate, day, show and place subcommands and checks exit code,
 * output and messages. Most tests read the CliRun that RunTool returns; the module test goes
 * through the shell instead, as it needs a copy of the program in a folder of its own. Tests of
 * --tz and --place mostly run the tool twice, by name and by an equivalent spelling, and compare
 * the results, so they need no stored reference. In these tests code 0 is success, 1 a refusal
 * with a reason, and 2 a command line that cannot be read.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cli/tests/cli_run.h"
#include "calendar/clock.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

using testing::CliRun;
using testing::Joined;
using testing::RunTool;

TEST(CliTz, PrintsZoneRulesPlaceAndReport) {
  const CliRun r = RunTool({"tz", "Europe/Madrid", "--year", "2024"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The whole text is compared, so an added line or a changed word fails here. Both dates follow
  // from the rules: 31 March and 27 October are the last Sundays of their months in 2024.
  EXPECT_EQ(r.out,
            "Europe/Madrid in 2024\n"
            "ZoneHours: +1\n"
            "DST rule 1: Last Sunday of March at 02:00 is 03:00 (2024-03-31)\n"
            "DST rule 2: Last Sunday of October at 03:00 is 02:00 (2024-10-27)\n"
            "Place: 40 24 N, 3 41 W (Europe/Madrid in zone1970.tab)\n"
            "The rules give the tz database's changes in every year from 2000 to 2030.\n");
  EXPECT_EQ(r.err, "");

  // A zone without daylight saving still gets two rules. Each names the same hour twice (02:00 is
  // 02:00), so applying it moves nothing, and a closing sentence says so.
  const CliRun tokyo = RunTool({"tz", "Asia/Tokyo", "--year", "2024"});
  EXPECT_EQ(tokyo.code, 0) << tokyo.err;
  EXPECT_NE(tokyo.out.find("DST rule 1: Last Sunday of March at 02:00 is 02:00\n"
                           "DST rule 2: Last Sunday of October at 03:00 is 03:00\n"
                           "Asia/Tokyo has no daylight saving in 2024: both rules leave the "
                           "clock as it is.\n"),
            std::string::npos)
      << tokyo.out;
}

TEST(CliTz, JsonCarriesTheListPositionsAndTheMismatches) {
  const CliRun r = RunTool({"tz", "America/New_York", "--year", "2024", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The document is const, and nlohmann's const operator[] does not insert a missing key: a name
  // absent from the output is undefined behaviour here, not a null value.
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["Zone"], "America/New_York");
  EXPECT_EQ(doc["Year"], 2024);
  EXPECT_EQ(doc["ZoneHours"], -5);
  EXPECT_EQ(doc["DaylightSaving"], true);
  const nlohmann::json& row0 = doc["DstRules"][0];
  EXPECT_EQ(row0["Text"], "Second Sunday of March at 02:00 is 03:00");
  // The index fields count from zero: Second is 1 and March is 2. Sunday is 6, the last weekday
  // rather than the first. Hours are their own index, so 02:00 is 2 and 03:00 is 3.
  EXPECT_EQ(row0["OccurrenceIndex"], 1);
  EXPECT_EQ(row0["WeekdayIndex"], 6);
  EXPECT_EQ(row0["MonthIndex"], 2);
  EXPECT_EQ(row0["AtHourIndex"], 2);
  EXPECT_EQ(row0["NewHourIndex"], 3);
  EXPECT_EQ(row0["Date"], "2024-03-10");
  EXPECT_EQ(doc["Place"]["Latitude"], "40 43 N");
  // The rules of 2024 fail for 2000 to 2006, the years before the United States moved its changes
  // in 2007: seven entries, with 2006 at index 6. This has to be an ASSERT, as the lines below
  // index the array and would read past a shorter one.
  ASSERT_EQ(doc["Mismatches"].size(), 7u);
  EXPECT_EQ(doc["Mismatches"][6]["Year"], 2006);
  // In 2006 the database has the first Sunday of April, the 2nd, where the rules of 2024 give the
  // second Sunday of March, the 12th. Each side lists its two changes in the same order, so index
  // 0 is the spring one.
  EXPECT_EQ(doc["Mismatches"][6]["Database"][0]["Date"], "2006-04-02");
  EXPECT_EQ(doc["Mismatches"][6]["Rules"][0]["Date"], "2006-03-12");
  EXPECT_EQ(doc["Mismatches"][6]["Rules"][1]["At"], "02:00");
}

TEST(CliTz, YearDefaultsToTheClocksYear) {
  // Brazil still kept daylight saving in 2018.
  const ScopedClockOverride clock(LocalDateTime{2018, 6, 1, 12, 0, 0});
  // No --year is given, so the 2018 in the output can only come from the overridden clock, which
  // must stay in scope during the run.
  const CliRun r = RunTool({"tz", "America/Sao_Paulo"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Searching backwards from position 0 can match only at the start, so a result of 0 means
  // "begins with". The change at midnight goes back to 23:00 of the evening before, yet the date
  // printed is the rule's own Sunday, 18 February.
  EXPECT_EQ(r.out.rfind("America/Sao_Paulo in 2018\nZoneHours: -3\n"
                        "DST rule 1: Third Sunday of February at 00:00 is 23:00 (2018-02-18)\n",
                        0),
            0u)
      << r.out;
}

TEST(CliTz, RefusalsAndBadUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // Each request is well formed but cannot be met: an offset with half an hour in it, a name that
  // is not a zone, and a year beyond the database's range. All end with code 1 and a full sentence
  // on the error stream.
  const Case cases[] = {
      {{"tz", "Asia/Kolkata", "--year", "2024"},
       1,
       "tavren-cli: Asia/Kolkata: the standard offset +05:30 is not a whole number of hours, "
       "which the file's zone cannot hold; give the zone yourself, +5 or +6\n"},
      {{"tz", "madrid", "--year", "2024"},
       1,
       "tavren-cli: \"madrid\" is not a zone of the tz database; did you mean Europe/Madrid?\n"},
      {{"tz", "Europe/Madrid", "--year", "1800"},
       1,
       "tavren-cli: Europe/Madrid: the year 1800 is outside 1900 to 2037, the years the tz "
       "database holds changes for\n"},
  };
  // The second argument, the zone as typed, labels a failure. Output must stay empty, so a script
  // never takes part of a report for an answer.
  for (const Case& c : cases) {
    const CliRun r = RunTool(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
    EXPECT_EQ(r.out, "") << c.args[1];
  }
  // A missing zone and a year that is no number are usage errors, hence 2 and not 1. The first
  // list spells out its type because the loop cannot deduce one from nested braces alone.
  for (const auto& args :
       {std::vector<std::string>{"tz"}, {"tz", "Europe/Madrid", "--year", "x"}}) {
    EXPECT_EQ(RunTool(args).code, 2) << args.size();
  }
}

// The program reads zones through the module beside it; a copy without the
// module says so for a zone and still writes a file without one.
TEST(CliTz, TheProgramReadsZonesThroughTheModuleBesideIt) {
  const TempFolder folder;
  // Only the executable is copied, so nothing lies beside it in the new folder.
  const std::filesystem::path alone = folder.Path() / "tavren-cli";
  std::filesystem::copy_file(TAVREN_CLI, alone);
  const std::filesystem::path err = folder.Path() / "err";
  // Paths are quoted for the shell, but args is pasted in as it is so that it splits into words; a
  // path inside args needs its own quotes. Each run overwrites the err file, so reading it gives
  // the messages of the latest run only.
  const auto run = [&](const std::filesystem::path& program, const std::string& args) {
    const std::string command =
        "'" + program.string() + "' " + args + " >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not an exit code. A shell that did not exit normally gives
    // -1, which matches none of the codes expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The program in its usual place comes first: the same arguments succeed there, so the copy's
  // failure below is due to where it lies.
  EXPECT_EQ(run(TAVREN_CLI, "tz Europe/Madrid --year 2024"), 0) << ReadFile(err);
  EXPECT_EQ(run(alone, "tz Europe/Madrid --year 2024"), 1);
  EXPECT_EQ(ReadFile(err).rfind("tavren-cli: the zones' module cannot be loaded", 0), 0u)
      << ReadFile(err);
  const std::filesystem::path file = folder.Path() / "ZAstro1.txt";
  // No --tz or --place here, so the copy has no zone to look up and must finish without the
  // module.
  EXPECT_EQ(
      run(alone, "generate --from 2024-12-21 --to 2024-12-31 --output '" + file.string() + "'"), 0)
      << ReadFile(err);
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The five settings that --tz Europe/Madrid fills in, as flag and value in turn. The coordinates
// are those the tz subcommand prints for the zone; a different minute here would break the byte
// comparison below.
const std::vector<std::string> MadridExplicit = {
    "--latitude",  "40 24 N",
    "--longitude", "3 41 W",
    "--zone",      "+1",
    "--dst1",      "Last Sunday of March at 02:00 is 03:00",
    "--dst2",      "Last Sunday of October at 03:00 is 02:00"};

// The same file, byte for byte, as the options the zone stands for.
TEST(CliTz, GenerateTzWritesTheFileOfTheEquivalentOptions) {
  TempFolder folder;
  // From the fewest blocks to the whole file, so a failure shows where the two ways part: with all
  // four blocks off, with daylight saving added, and with everything written.
  const std::vector<std::vector<std::string>> blockChoices = {
      {"--no-sun", "--no-dst", "--no-signs", "--no-moon"},
      {"--no-sun", "--no-signs", "--no-moon"},  // the daylight-saving block
      {},
  };
  for (const std::vector<std::string>& blocks : blockChoices) {
    const std::string viaTz = (folder / "tz.txt").string();
    const std::string explicitPath = (folder / "explicit.txt").string();
    const std::vector<std::string> common =
        Joined({"generate", "--from", "2024-12-21", "--to", "2025-01-20"}, blocks);
    const CliRun tz = RunTool(Joined(common, {"--tz", "Europe/Madrid", "--output", viaTz}));
    const CliRun given =
        RunTool(Joined(Joined(common, MadridExplicit), {"--output", explicitPath}));
    const std::string name = std::to_string(blocks.size()) + " options off";
    // A failed run ends the test here, before the files are compared; otherwise two missing or
    // stale files could be taken for equal ones.
    ASSERT_EQ(tz.code, 0) << name << ": " << tz.err;
    ASSERT_EQ(given.code, 0) << name << ": " << given.err;
    // The first line of the output is the path written. Without a newline, find gives npos, npos +
    // 1 wraps to 0 and the empty string fails the comparison.
    EXPECT_EQ(tz.out.substr(0, tz.out.find('\n') + 1), viaTz + "\n") << name;
    EXPECT_EQ(ReadFile(viaTz), ReadFile(explicitPath)) << name;
    EXPECT_NE(tz.err.find("tavren-cli: --tz Europe/Madrid: place 40 24 N, 3 41 W (Europe/Madrid "
                          "in zone1970.tab)\n"),
              std::string::npos)
        << name << ": " << tz.err;
  }
}

TEST(CliTz, GenerateTzLetsExplicitOptionsWinAndReportsMisses) {
  TempFolder folder;
  const std::string viaTz = (folder / "tz.txt").string();
  const std::string explicitPath = (folder / "explicit.txt").string();
  const std::vector<std::string> common = {"generate", "--from",     "2024-12-21",
                                           "--no-sun", "--no-signs", "--no-moon"};
  // Every value given: New York's zone only adds its notes.
  const CliRun tz = RunTool(
      Joined(Joined(common, MadridExplicit), {"--tz", "America/New_York", "--output", viaTz}));
  const CliRun given = RunTool(Joined(Joined(common, MadridExplicit), {"--output", explicitPath}));
  ASSERT_EQ(tz.code, 0) << tz.err;
  ASSERT_EQ(given.code, 0) << given.err;
  // Equal bytes show that New York's zone changed none of the five values given by hand.
  EXPECT_EQ(ReadFile(viaTz), ReadFile(explicitPath));
  // The place note tells what the zone filled in. Here the coordinates were typed, so there must
  // be none.
  EXPECT_EQ(tz.err.find("place"), std::string::npos) << tz.err;
  // Madrid's rules miss every New York change; the file's two years are named.
  EXPECT_NE(tz.err.find("tavren-cli: --tz America/New_York: the rules miss the tz database's "
                        "changes in 2 of the file's years (2024 to 2025): "),
            std::string::npos)
      << tz.err;
  // Sydney's rules of 2027 missed its changes of 2000 to 2007, which a file
  // of 2027 never reads.
  const CliRun sydney = RunTool({"generate", "--tz", "Australia/Sydney", "--from", "2027-01-01",
                                 "--no-sun", "--no-signs", "--no-moon", "--output", viaTz});
  ASSERT_EQ(sydney.code, 0) << sydney.err;
  EXPECT_EQ(sydney.err.find("rules miss"), std::string::npos) << sydney.err;

  // With no explicit values the same zone now fills them, and its note names the year the offset
  // was taken from.
  const CliRun ny = RunTool(Joined(common, {"--tz", "America/New_York", "--output", viaTz}));
  ASSERT_EQ(ny.code, 0) << ny.err;
  EXPECT_NE(ny.err.find("tavren-cli: --tz America/New_York: zone -5 (the standard offset of "
                        "2024)\n"),
            std::string::npos)
      << ny.err;
  EXPECT_EQ(ny.err.find("rules miss"), std::string::npos)
      << "2024's rules hold to 2030: " << ny.err;
  // The rules of 2024 for a file of 2006: that year's changes, in one line.
  const CliRun old =
      RunTool({"generate", "--tz", "America/New_York", "--from", "2006-03-01", "--to", "2006-12-31",
               "--dst1", "Second Sunday of March at 02:00 is 03:00", "--dst2",
               "First Sunday of November at 02:00 is 01:00", "--no-sun", "--no-signs", "--no-moon",
               "--output", viaTz});
  ASSERT_EQ(old.code, 0) << old.err;
  // The range stays within 2006, so the changes are spelt out instead of counted as in the
  // two-year case above. The rules typed by hand are those of 2024: they give 12 March and 5
  // November where the database has 2 April and 29 October.
  EXPECT_NE(old.err.find("tavren-cli: --tz America/New_York: the rules miss the tz database's "
                         "changes in 2006: database 2006-04-02 at 02:00 is 03:00, 2006-10-29 at "
                         "02:00 is 01:00; rules 2006-03-12 at 02:00 is 03:00, 2006-11-05 at 02:00 "
                         "is 01:00\n"),
            std::string::npos)
      << old.err;
}

// A city as people write it stands for its zone: the same file as --tz.
TEST(CliTz, GeneratePlaceIsTheCitysZone) {
  TempFolder folder;
  const std::string viaTz = (folder / "tz.txt").string();
  const std::string viaPlace = (folder / "place.txt").string();
  const std::vector<std::string> common = {"generate", "--from", "2024-12-21", "--to",
                                           "2025-01-20"};
  // The reference file is written once and compared with the file of each accepted spelling below.
  const CliRun tz = RunTool(Joined(common, {"--tz", "America/New_York", "--output", viaTz}));
  ASSERT_EQ(tz.code, 0) << tz.err;
  struct Case {
    std::vector<std::string> args;
    std::string err;  // empty: the file of --tz America/New_York
  };
  const std::string noTown = " is no town of at least 1000 people";
  // The accepted spellings differ in case, in an underscore for the space, in outer spaces and in
  // a country after the comma. A --tz beside --place is accepted if it means the town's zone, and
  // refused if it means another.
  const Case cases[] = {
      {{"--place", "New York"}, ""},
      {{"--place", " new_york "}, ""},
      {{"--place", "NEW YORK", "--tz", "America/New_York"}, ""},
      {{"--place", "New York, US", "--tz", "US/Eastern"}, ""},  // a link to the same zone
      {{"--place", "new yrok"},
       "tavren-cli: --place: \"new yrok\"" + noTown + "; did you mean New York City, US?\n"},
      {{"--place", "Madird"},
       "tavren-cli: --place: \"Madird\"" + noTown +
           "; did you mean Madrid, ES, Madrid, CO or Madrid, MX?\n"},
      {{"--place", "Qxzqxzqxz"},
       "tavren-cli: --place: \"Qxzqxzqxz\"" + noTown + " (no close name)\n"},
      {{"--place", "New York", "--tz", "Europe/Madrid"},
       "tavren-cli: --place: New York City, US lies in America/New_York, not in Europe/Madrid, "
       "which --tz gives\n"},
      {{"--place", "New York", "--longitude", "74 0 W"},
       "tavren-cli: --place: the town gives the latitude and longitude; leave out --longitude\n"},
      {{"--place", "Kolkata"},
       "tavren-cli: --place: Asia/Kolkata: the standard offset +05:30 is not a whole number of "
       "hours, which the file's zone cannot hold; give the zone yourself, +5 or +6\n"},
  };
  for (const Case& c : cases) {
    // The file of the case before must go first: left in place, it could pass for this run's file,
    // or make a refusal look as if it had written one.
    std::filesystem::remove(viaPlace);
    const CliRun r = RunTool(Joined(Joined(common, c.args), {"--output", viaPlace}));
    const std::string name = c.args[1];
    // An empty message marks a case that must succeed. The note then names the town found, New
    // York City, US, whatever spelling was typed.
    if (c.err.empty()) {
      ASSERT_EQ(r.code, 0) << name << ": " << r.err;
      EXPECT_EQ(ReadFile(viaPlace), ReadFile(viaTz)) << name;
      EXPECT_NE(r.err.find(": New York City, US (40° 43′ N, 74° 0′ W, America/New_York)\n"),
                std::string::npos)
          << name << ": " << r.err;
    } else {
      EXPECT_EQ(r.code, 1) << name;
      EXPECT_EQ(r.err, c.err) << name;
      EXPECT_FALSE(std::filesystem::exists(viaPlace)) << name;
    }
  }
}

TEST(CliTz, GenerateTzRefusalLeavesTheEarlierFile) {
  TempFolder folder;
  const std::string path = (folder / "ZAstro1.txt").string();
  WriteFile(path, "earlier$\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The refusals come at different points. Etc/UTC has a whole-hour offset but no city to take
  // coordinates from; 2040 is past the database's years; 1905 is within them but before
  // 1910-04-15, the first date a file can hold.
  const Case cases[] = {
      {{"--tz", "Asia/Kolkata"},
       "tavren-cli: --tz: Asia/Kolkata: the standard offset +05:30 is not a whole number of hours, "
       "which the file's zone cannot hold; give the zone yourself, +5 or +6\n"},
      {{"--tz", "Etc/UTC"},
       "tavren-cli: --tz: Etc/UTC names no principal city in zone1970.tab or zone.tab; give the "
       "latitude and longitude\n"},
      {{"--tz", "Europe/Madrid", "--from", "2040-01-01"},
       "tavren-cli: --tz: Europe/Madrid: the year 2040 is outside 1900 to 2037, the years the tz "
       "database holds changes for\n"},
      // The zone fills every setting, then the run refuses the date: no note of what it filled.
      {{"--tz", "Europe/Madrid", "--from", "1905-01-01"},
       "tavren-cli: --from: 1905-01-01 is outside the dates the file can hold (1910-04-15 to "
       "2089-09-16)\n"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunTool(Joined(Joined({"generate", "--output", path}, c.args),
                                    {"--no-sun", "--no-signs", "--no-moon"}));
    EXPECT_EQ(r.code, 1) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
    EXPECT_EQ(r.out, "") << c.args[1];
    // This fails if generate empties or replaces the output before its last check has passed.
    EXPECT_EQ(ReadFile(path), "earlier$\r\n") << c.args[1];
  }
}

}  // namespace
}  // namespace tavren

namespace tavren {
namespace {

// day and show take --place as generate does: the town's place and, for the
// clock times of day, its zone.
TEST(CliPlace, DayAndShowTakeTheTownsPlace) {
  const std::string file =
      (std::filesystem::path(TAVREN_TEST_DATA) / "default-2024-12-21.txt").string();
  struct Case {
    std::vector<std::string> byName, byNumbers;
    std::string said;
  };
  // The town's own coordinates are used, not those of the zone's principal city: Madrid is 40 25 N
  // here against 40 24 N for the zone, and Barcelona keeps its own place though its zone is
  // Europe/Madrid. The show case compares without any --tz.
  const Case cases[] = {
      {{"day", "2025-07-03", "--place", "Madrid"},
       {"day", "2025-07-03", "--latitude", "40 25 N", "--longitude", "3 42 W", "--tz",
        "Europe/Madrid"},
       "Madrid, ES (40° 25′ N, 3° 42′ W, Europe/Madrid)"},
      {{"show", file, "--date", "2025-07-03", "--place", "Barcelona"},
       {"show", file, "--date", "2025-07-03", "--latitude", "41 23 N", "--longitude", "2 10 E"},
       "Barcelona, ES (41° 23′ N, 2° 10′ E, Europe/Madrid)"},
  };
  for (const Case& c : cases) {
    const CliRun byName = RunTool(c.byName), byNumbers = RunTool(c.byNumbers);
    ASSERT_EQ(byName.code, 0) << c.byName[0] << ": " << byName.err;
    ASSERT_EQ(byNumbers.code, 0) << c.byName[0] << ": " << byNumbers.err;
    // The outputs must be identical, so the note on which town was taken has to go to the error
    // stream, where the next check looks for it.
    EXPECT_EQ(byName.out, byNumbers.out) << c.byName[0];
    EXPECT_NE(byName.err.find(c.said), std::string::npos) << byName.err;
  }
  // As with generate, a town and a coordinate exclude each other, even when only one of the two is
  // given.
  const CliRun both = RunTool({"day", "2025-07-03", "--place", "Madrid", "--latitude", "40 0 N"});
  EXPECT_EQ(both.code, 1);
  EXPECT_NE(both.err.find("leave out --latitude"), std::string::npos) << both.err;
  // The town's zone is named as the user named it, in notes and refusals: the
  // --place typed, never a --tz that was not.
  const CliRun madrid = RunTool({"day", "2025-07-03", "--place", "Madrid"});
  EXPECT_NE(madrid.err.find("tavren-cli: --place Madrid: zone +1"), std::string::npos)
      << madrid.err;
  EXPECT_EQ(madrid.err.find("--tz"), std::string::npos) << madrid.err;
  const CliRun kolkata = RunTool({"day", "2025-07-03", "--place", "Kolkata"});
  EXPECT_EQ(kolkata.code, 1);
  EXPECT_NE(kolkata.err.find("tavren-cli: --place: Asia/Kolkata: the standard offset +05:30"),
            std::string::npos)
      << kolkata.err;
}

// place lists the towns of a name, the one --place takes first.
TEST(CliPlace, ListsTheTownsOfANameMostPopulousFirst) {
  const CliRun r = RunTool({"place", "Valencia", "--limit", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The Venezuelan city precedes the Spanish one. The newline in the next search ties the second
  // town to the start of a line, and the mention of --limit tells that the list was cut at two.
  EXPECT_EQ(r.out.rfind("Valencia, VE (10° 10′ N, 68° 0′ W, America/Caracas)", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\nValencia, ES (39° 28′ N, 0° 23′ W, Europe/Madrid)"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("more (--limit)"), std::string::npos) << r.out;
  // Sevilla, PH has no population in the table: no number rather than "0 people".
  const CliRun unknown = RunTool({"place", "Sevilla"});
  ASSERT_EQ(unknown.code, 0) << unknown.err;
  EXPECT_NE(unknown.out.find("Sevilla, PH"), std::string::npos) << unknown.out;
  // The space before the 0 matters: without it, a count that merely ends in 0, such as 700000
  // people, would match.
  EXPECT_EQ(unknown.out.find(" 0 people"), std::string::npos) << unknown.out;
  // One missing letter is close enough for a suggestion, but the command still fails rather than
  // list the towns of the guess.
  const CliRun typo = RunTool({"place", "Barclona"});
  EXPECT_EQ(typo.code, 1);
  EXPECT_NE(typo.err.find("did you mean Barcelona, ES"), std::string::npos) << typo.err;
}

}  // namespace
}  // namespace tavren
