// The subcommands of tavren-cli, one file each. A command's callback writes to
// the streams and throws for a failure; RunCli turns exceptions into messages.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>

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

void AddGenerateCommand(CLI::App& app, const CliStreams& streams);
void AddBatchCommand(CLI::App& app, const CliStreams& streams);
void AddDecodeCommand(CLI::App& app, const CliStreams& streams);
void AddShowCommand(CLI::App& app, const CliStreams& streams);
void AddPlotCommand(CLI::App& app, const CliStreams& streams);
void AddTzCommand(CLI::App& app, const CliStreams& streams);
void AddDayCommand(CLI::App& app, const CliStreams& streams);
void AddYearCommand(CLI::App& app, const CliStreams& streams);
void AddPositionCommand(CLI::App& app, const CliStreams& streams);

}  // namespace tavren
