/*
 * Adds the tz command, which turns a zone name of the tz database and a year into a zone in whole
 * hours, daylight-saving rules and a place. The callback reads the zone's year once, derives the
 * hours and the rules from it, looks up the place by name and then compares the rules with the
 * database. All of this is gathered before PrintJson or PrintText, which receive the same values,
 * writes anything, so a failure in one of these steps leaves no partial output.
 */
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/cli/cli_commands.h"
#include "app/cli/report.h"
#include "app/generation.h"
#include "app/settings_text.h"
#include "app/zones/tz_rules.h"

namespace tavren {

namespace {

struct TzOptions {
  std::string Name;
  // Empty means the current year, looked up when the command runs.
  std::optional<int> Year;
  bool Json = false;
};

nlohmann::json ChangesJson(const std::vector<ClockChange>& changes) {
  // Starts as an array so that an empty list prints as [] and not as null, which a default json
  // value would give.
  nlohmann::json out = nlohmann::json::array();
  for (const ClockChange& c : changes) {
    out.push_back({{"Text", DescribeChange(c)},
                   {"Date", IsoDate(c.Date)},
                   {"At", DescribeTimeOfDay(c.At)},
                   {"New", DescribeTimeOfDay(c.New)}});
  }
  return out;
}

void PrintJson(std::ostream& out, const ZoneYear& zoneYear, Int16 zoneHours,
               const ZoneDstRules& dst, const std::optional<ZonePlace>& place,
               const std::vector<RuleMismatch>& mismatches) {
  nlohmann::json rules = nlohmann::json::array();
  // Rule and change are paired by row. Changes is read only when MovesClock is set, and must then
  // hold at least as many entries as Rules; otherwise Date is null.
  for (std::size_t row = 0; row < dst.Rules.size(); ++row) {
    const RuleListPositions p = ListPositionsOf(dst.Rules[row]);
    rules.push_back({{"Text", FormatDstRule(dst.Rules[row])},
                     {"OccurrenceIndex", p.Occurrence},
                     {"WeekdayIndex", p.Weekday},
                     {"MonthIndex", p.Month},
                     {"AtHourIndex", p.Hour},
                     {"NewHourIndex", p.NewHour},
                     {"Date", dst.MovesClock ? nlohmann::json(IsoDate(zoneYear.Changes[row].Date))
                                             : nlohmann::json(nullptr)}});
  }
  nlohmann::json placeJson = nullptr;
  if (place) {
    // Where gives the base members; the three names set after it are added, or replace a member of
    // the same name.
    placeJson = nlohmann::json(ToJson(place->Where));
    placeJson["Latitude"] = place->Latitude;
    placeJson["Longitude"] = place->Longitude;
    placeJson["Source"] = place->Source;
  }
  nlohmann::json misses = nlohmann::json::array();
  for (const RuleMismatch& m : mismatches) {
    misses.push_back(
        {{"Year", m.Year}, {"Database", ChangesJson(m.Database)}, {"Rules", ChangesJson(m.Rules)}});
  }
  const nlohmann::json doc = {{"Zone", zoneYear.Zone},  {"Year", zoneYear.Year},
                              {"ZoneHours", zoneHours}, {"DaylightSaving", dst.MovesClock},
                              {"DstRules", rules},      {"Place", placeJson},
                              {"Mismatches", misses}};
  out << doc.dump(2) << "\n";
}

void PrintText(std::ostream& out, const ZoneYear& zoneYear, Int16 zoneHours,
               const ZoneDstRules& dst, const std::optional<ZonePlace>& place,
               const std::vector<RuleMismatch>& mismatches) {
  out << zoneYear.Zone << " in " << zoneYear.Year << "\n";
  out << "ZoneHours: " << ZoneText(zoneHours) << "\n";
  for (std::size_t row = 0; row < dst.Rules.size(); ++row) {
    out << "DST rule " << row + 1 << ": " << FormatDstRule(dst.Rules[row]);
    if (dst.MovesClock) out << " (" << IsoDate(zoneYear.Changes[row].Date) << ")";
    out << "\n";
  }
  // Any rules listed above then carry no date, and this line says why.
  if (!dst.MovesClock) out << NoDaylightSavingNote(zoneYear) << ".\n";
  if (place) {
    out << "Place: " << place->Latitude << ", " << place->Longitude << " (" << place->Source
        << ")\n";
  } else {
    out << "Place: none (no principal city in zone1970.tab or zone.tab)\n";
  }
  for (const std::string& line : MismatchReport(mismatches)) out << line << "\n";
}

}  // namespace

void AddTzCommand(CLI::App& app, const CliStreams& streams) {
  auto options = std::make_shared<TzOptions>();
  CLI::App* cmd = app.add_subcommand(
      "tz", "Show the zone, daylight-saving rules and place a zone of the tz database gives");
  cmd->add_option("NAME", options->Name, "Zone name, such as Europe/Madrid")->required();
  cmd->add_option("--year", options->Year, "Year whose changes give the rules (default this year)");
  cmd->add_flag("--json", options->Json, "Print the result as JSON");
  cmd->footer(Examples(
      {"tavren-cli tz Europe/Madrid", "tavren-cli tz America/New_York --year 2006 --json"}));
  cmd->callback([options, streams] {
    const int year = options->Year ? *options->Year : static_cast<int>(Today().year());
    const ZoneYear zoneYear = ReadZoneYear(options->Name, year);
    const Int16 zoneHours = ZoneHoursOf(zoneYear);
    const ZoneDstRules dst = DeriveDstRules(zoneYear);
    const std::optional<ZonePlace> place = PrincipalPlace(options->Name);
    // Tests the derived rules, so it has to follow DeriveDstRules.
    const std::vector<RuleMismatch> mismatches = RuleMismatches(options->Name, dst.Rules);
    if (options->Json) {
      PrintJson(streams.out, zoneYear, zoneHours, dst, place, mismatches);
    } else {
      PrintText(streams.out, zoneYear, zoneHours, dst, place, mismatches);
    }
  });
}

}  // namespace tavren
