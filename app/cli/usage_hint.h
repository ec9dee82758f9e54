// The message for a command line CLI11 refused: which option or subcommand
// was misspelt or repeated, with the nearest right one.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavren {

// The message for `error`, raised by parsing `args` with `app`.
std::string UsageMessage(CLI::App& app, const CLI::ParseError& error,
                         const std::vector<std::string>& args);

// Where to look next: the chosen subcommand's --help, or the program's.
std::string HelpHint(CLI::App& app);

// The one of `candidates` that `word` is most likely a slip for: at most one
// edit (a swap of neighbours counts as one) for words of up to four letters,
// two for longer ones.
std::optional<std::string> NearestName(std::string_view word,
                                       const std::vector<std::string>& candidates);

}  // namespace tavren
