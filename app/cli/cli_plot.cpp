// tavren-cli plot: checks the options and the file, then starts tavren-plot
// from this program's own folder, which draws with Cairo; so the drawing
// library is loaded by this command alone.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/cli_commands.h"
#include "app/cli/cli_show.h"
#include "app/plot/plot_request.h"
#include "datafile/decode.h"

extern char** environ;

namespace tavren {

namespace {

constexpr std::string_view PlotProgram = "tavren-plot";

std::filesystem::path OwnFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("plot: cannot find this program's folder: " + ec.message());
  return self.parent_path();
}

struct Run {
  int Code = 0;
  std::string Out, Err;
};

// Runs `program` with `args` and collects what it prints on both streams.
Run RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::array<int, 2> out{}, err{};
  if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("plot: cannot start ") + std::string(PlotProgram) + ": " +
                             std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  Run run;
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    throw std::runtime_error("plot: cannot start " + program.string() + ": " +
                             std::strerror(spawned));
  }
  std::array<pollfd, 2> fds = {{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::array<std::string*, 2> sinks = {&run.Out, &run.Err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace

void AddPlotCommand(CLI::App& app, const CliStreams& streams) {
  auto request = std::make_shared<PlotRequest>();
  CLI::App* cmd = app.add_subcommand(
      "plot",
      "Draw the year the device reads: sun pieces over the exact times, summer time, the Moon");
  AddPlotOptions(*cmd, *request);
  cmd->callback([request, streams] {
    CheckPlotRequest(*request);
    const std::string bytes = ReadDataFile(request->File);
    ParseForReader(request->File, bytes);  // the decoder's words for a damaged file

    const std::filesystem::path program = OwnFolder() / PlotProgram;
    if (!std::filesystem::exists(program)) {
      throw std::runtime_error("plot needs " + std::string(PlotProgram) +
                               " beside tavren-cli, and " + program.string() + " is missing");
    }
    const Run run = RunProgram(
        program, {request->File, "--latitude", request->Latitude, "--longitude", request->Longitude,
                  "--output", request->Output, "--width", std::to_string(request->Width),
                  "--height", std::to_string(request->Height)});
    streams.out << run.Out;
    if (run.Code != 0) {
      std::string message = run.Err;
      const std::string prefix = std::string(PlotProgram) + ": ";
      if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
      while (!message.empty() && message.back() == '\n') message.pop_back();
      throw std::runtime_error(message.empty() ? std::string(PlotProgram) + " failed" : message);
    }
    streams.err << run.Err;
  });
}

}  // namespace tavren
