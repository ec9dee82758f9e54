// tavren-cli place: the towns a name stands for, as --place reads it.
#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/cli/cli_commands.h"
#include "app/cli/cli_generate.h"
#include "app/cli/report.h"
#include "app/places/built_in_places.h"

namespace tavren {

namespace {

// Looks up a town name and prints the towns it stands for, as a text table or as JSON. The option
// parser fills one shared PlaceOptions, and the command's callback then runs the lookup, refuses a
// name that finds nothing, and cuts the list to the limit. Both outputs also tell how many towns
// were found in all.
struct PlaceOptions {
  std::string Name;
  std::size_t Limit = 10;
  bool Json = false;
};

}  // namespace

void AddPlaceCommand(CLI::App& app, const CliStreams& streams) {
  // Shared with the callback, which runs after this function has returned, so the options have to
  // outlive it.
  auto options = std::make_shared<PlaceOptions>();
  CLI::App* cmd =
      app.add_subcommand("place", "Show the towns a name stands for, the one --place takes first");
  cmd->add_option("NAME", options->Name,
                  "A town's name, as --place takes it (a country's code or name after a comma)")
      ->required();
  cmd->add_option("--limit", options->Limit, "At most this many towns (default 10)");
  cmd->add_flag("--json", options->Json, "Print the towns as JSON");
  cmd->footer(Examples({"tavren-cli place Valencia", "tavren-cli place \"Sao Paulo\" --json"}));
  cmd->callback([options, streams] {
    const PlaceLookup found = BuiltInPlaces().Find(options->Name);
    if (found.Result != PlaceLookup::Outcome::Found) {
      // RefusePlace does not return, so the code below has a found result.
      RefusePlace("NAME", PlaceRefusal(found));
    }
    const std::size_t shown = std::min(found.Towns.size(), options->Limit);
    if (options->Json) {
      Json towns = Json::array();
      for (std::size_t i = 0; i < shown; ++i) {
        const Town& t = found.Towns[i];
        towns.push_back({{"Name", t.Name},
                         {"Matched", t.Matched},
                         {"Country", t.Country},
                         {"Latitude", t.Latitude},
                         {"Longitude", t.Longitude},
                         {"Population", t.Population},
                         {"Zone", t.Zone}});
      }
      // Count is the number found, not the number printed: with 14 towns and the default limit,
      // Towns holds 10 entries and Count is 14.
      streams.out << Json{{"Towns", towns}, {"Count", found.Towns.size()}}.dump(2) << "\n";
      return;
    }
    TextTable table({TextTable::Align::Left, TextTable::Align::Right, TextTable::Align::Left});
    for (std::size_t i = 0; i < shown; ++i) {
      const Town& t = found.Towns[i];
      table.AddRow(
          {DescribeTown(t), PopulationText(t), t.Matched.empty() ? "" : "as " + t.Matched});
    }
    streams.out << table.Text();
    // A limit of 0 gives an empty table and then this line with the full count.
    if (shown < found.Towns.size()) {
      streams.out << "and " << found.Towns.size() - shown << " more (--limit)\n";
    }
  });
}

}  // namespace tavren
