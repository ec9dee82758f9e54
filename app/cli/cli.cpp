#include "app/cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iterator>
#include <string_view>

#include "app/cli/cli_commands.h"
#include "app/cli/usage_hint.h"
#include "app/places/place_table.h"

namespace tavren {

namespace {

// The subcommands, in the order of the help. Building one with its options
// costs about a fifth of a run's start, so a line that begins with a
// subcommand's name builds that one alone; any other builds them all, for the
// help and the messages that name them.
struct Subcommand {
  std::string_view name;
  void (*add)(CLI::App&, const CliStreams&);
};
constexpr Subcommand Subcommands[] = {
    {"generate", AddGenerateCommand}, {"batch", AddBatchCommand}, {"decode", AddDecodeCommand},
    {"show", AddShowCommand},         {"plot", AddPlotCommand},   {"tz", AddTzCommand},
    {"place", AddPlaceCommand},       {"day", AddDayCommand},     {"year", AddYearCommand},
    {"position", AddPositionCommand},
};

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string version = std::string("tavren-cli " TAVREN_VERSION "\n") + PlacesCredit;
  // The version alone, the cheapest start there is: no parser to build.
  if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
    out << version << "\n";
    return 0;
  }
  const CliStreams streams{out, err};
  CLI::App app{"Tavren: sun, twilight, daylight-saving, sign and Moon data for the device reader",
               "tavren-cli"};
  app.set_version_flag("-V,--version", version);
  app.require_subcommand(1);
  const auto named =
      std::find_if(std::begin(Subcommands), std::end(Subcommands),
                   [&](const Subcommand& s) { return !args.empty() && args[0] == s.name; });
  for (const Subcommand& s : Subcommands) {
    if (named == std::end(Subcommands) || &s == &*named) s.add(app, streams);
  }

  // CLI11 wants the arguments last to first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::Success& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "tavren-cli: " << UsageMessage(app, e, args) << "\n";
    if (e.get_exit_code() != 0) err << HelpHint(app) << "\n";
    return 2;
  } catch (const UsageError& e) {
    err << "tavren-cli: " << e.what() << "\n";
    return 2;
  } catch (const ReportedFailure& e) {
    err << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "tavren-cli: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const int code = RunCommand(args, out, err);
  // Output that did not arrive (a full disk, a closed pipe, /dev/full) is a
  // failure, whatever the command did before.
  const bool failedBefore = !out;
  out.clear();
  errno = 0;
  out.flush();  // once more when it failed already: to learn why
  if (!failedBefore && out) return code;
  const int error = out ? 0 : errno;
  err << "tavren-cli: cannot write the standard output"
      << (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string()) << "\n";
  return code == 0 ? 1 : code;
}

}  // namespace tavren
