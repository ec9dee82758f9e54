// The subcommands of tavren-cli, one file each. A command's callback writes to
// the streams and throws for a failure; RunCli turns exceptions into messages.
#pragma once

#include <CLI/CLI.hpp>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace tavren {

struct CliStreams {
  std::ostream& out;
  std::ostream& err;
};

// Thrown by a command for bad usage that CLI11 cannot see (exit code 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by a command whose message is complete as it stands, such as
// "FILE:LINE:COLUMN: problem": printed without the program's name, exit code 1.
class ReportedFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The end of a command's help: "Examples:" and each command line indented,
// as the man page shows them too.
inline std::string Examples(std::initializer_list<std::string_view> lines) {
  std::string text = "Examples:\n";
  for (std::string_view line : lines) text += "  " + std::string(line) + "\n";
  return text;
}

void AddGenerateCommand(CLI::App& app, const CliStreams& streams);
void AddBatchCommand(CLI::App& app, const CliStreams& streams);
void AddDecodeCommand(CLI::App& app, const CliStreams& streams);
void AddShowCommand(CLI::App& app, const CliStreams& streams);
void AddPlotCommand(CLI::App& app, const CliStreams& streams);
void AddTzCommand(CLI::App& app, const CliStreams& streams);
void AddPlaceCommand(CLI::App& app, const CliStreams& streams);
void AddDayCommand(CLI::App& app, const CliStreams& streams);
void AddYearCommand(CLI::App& app, const CliStreams& streams);
void AddPositionCommand(CLI::App& app, const CliStreams& streams);

}  // namespace tavren
