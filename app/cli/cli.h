// app/cli/: the command line tavren-cli. One file a subcommand (cli_*.cpp,
// declared in cli_commands.h), the entry point RunCli (this file), and what
// the subcommands share: the almanac reports (report), the refusal hints
// (usage_hint), the clock times under the rules (summer_time) and the batch
// run over a places file (batch, places_file). It may include what app/
// holds, the zones in app/zones/, the plot command's options in app/plot/,
// the libraries below, the reader, CLI11 and nlohmann/json; never the window.
//
// tavren-cli: the headless face of the program.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavren {

// Runs the command line `args` (without the program name). Returns the exit
// code: 0 done, 1 refused setting, failed run or output that cannot be
// written, 2 bad usage.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavren
