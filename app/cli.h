// tavren-cli: the headless face of the program.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavren {

// Runs the command line `args` (without the program name). Returns the exit
// code: 0 done, 1 refused setting or failed run, 2 bad usage.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavren
