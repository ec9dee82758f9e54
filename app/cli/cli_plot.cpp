// tavren-cli plot: checks the options and the file, then starts tavren-plot
// from this program's own folder, which draws with Cairo; so the drawing
// library is loaded by this command alone.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/cli_commands.h"
#include "app/cli/cli_generate.h"
#include "app/cli/cli_show.h"
#include "app/plot/plot_request.h"
#include "app/program_folder.h"
#include "app/run_texts.h"
#include "datafile/internal/descriptor.h"
#include "datafile/read_file.h"

extern char** environ;

namespace tavren {

namespace {

constexpr std::string_view PlotProgram = "tavren-plot";

std::runtime_error CannotStart(const std::filesystem::path& program, int error) {
  return std::runtime_error("plot: cannot start " + program.string() + ": " + std::strerror(error));
}

struct Pipe {
  Descriptor Read, Write;
};

Pipe MakePipe(const std::filesystem::path& program) {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw CannotStart(program, errno);
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// The child's stream redirections, destroyed when they go.
class FileActions {
 public:
  explicit FileActions(const std::filesystem::path& program) : program_(program) {
    Check(posix_spawn_file_actions_init(&actions_));
  }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  void Dup(int from, int to) { Check(posix_spawn_file_actions_adddup2(&actions_, from, to)); }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  void Check(int error) const {
    if (error != 0) throw CannotStart(program_, error);
  }
  const std::filesystem::path& program_;
  posix_spawn_file_actions_t actions_;
};

// How a child ended, for the user: its exit code, or the signal that ended it.
struct Ending {
  int Code = 0;  // 0 only for a child that exited with 0
  std::string Text;
};

Ending EndingOf(int status) {
  if (WIFEXITED(status)) {
    return {WEXITSTATUS(status), "exited with code " + std::to_string(WEXITSTATUS(status))};
  }
  const int signal = WTERMSIG(status);
  const char* name = ::sigabbrev_np(signal);
  return {128 + signal,
          "was ended by " +
              (name ? "SIG" + std::string(name) : "signal " + std::to_string(signal)) + " (" +
              ::strsignal(signal) + ")"};
}

// A started child, tied to this program by a pipe whose writing end only this
// program holds: when that closes, because this program ends or gives up on
// the child, the child ends itself (tavren-plot --parent-pipe). Reaped when
// it goes before Wait did.
class Child {
 public:
  Child(pid_t pid, Descriptor lifeline) : pid_(pid), lifeline_(std::move(lifeline)) {}
  ~Child() {
    if (pid_ <= 0) return;
    lifeline_.Close();
    int status = 0;
    Reap(status);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  Ending Wait() {
    int status = 0;
    if (!Reap(status)) {
      throw std::runtime_error("plot: cannot learn how " + std::string(PlotProgram) +
                               " ended: " + std::strerror(errno));
    }
    return EndingOf(status);
  }

 private:
  bool Reap(int& status) {
    pid_t reaped = 0;
    while ((reaped = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return reaped > 0;
  }

  pid_t pid_;
  Descriptor lifeline_;
};

struct Run {
  Ending End;
  std::string Out, Err;
};

// Runs `program` with `args`, then --parent-pipe and the pipe that ties it to
// this program, and collects what it prints on both streams.
Run RunProgram(const std::filesystem::path& program, std::vector<std::string> args) {
  Pipe out = MakePipe(program), err = MakePipe(program), lifeline = MakePipe(program);
  // The one descriptor the child inherits besides its streams.
  if (::fcntl(lifeline.Read.Get(), F_SETFD, 0) != 0) throw CannotStart(program, errno);
  args.insert(args.begin(), {"--parent-pipe", std::to_string(lifeline.Read.Get())});
  pid_t pid = 0;
  {
    FileActions actions(program);
    actions.Dup(out.Write.Get(), STDOUT_FILENO);
    actions.Dup(err.Write.Get(), STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    if (spawned != 0) throw CannotStart(program, spawned);
  }
  Child child(pid, std::move(lifeline.Write));
  // Only the child holds the writing ends now, so the reads end with it.
  out.Write.Close();
  err.Write.Close();
  lifeline.Read.Close();

  Run run;
  std::array<Descriptor*, 2> sources = {&out.Read, &err.Read};
  std::array<std::string*, 2> sinks = {&run.Out, &run.Err};
  const auto lost = [](int error) {
    return std::runtime_error("plot: cannot read what " + std::string(PlotProgram) +
                              " prints: " + std::strerror(error));
  };
  while (out.Read.Get() >= 0 || err.Read.Get() >= 0) {
    std::array<pollfd, 2> fds = {{{out.Read.Get(), POLLIN, 0}, {err.Read.Get(), POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw lost(errno);
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        sources[i]->Close();
      } else if (errno != EINTR) {
        throw lost(errno);
      }
    }
  }
  run.End = child.Wait();
  return run;
}

}  // namespace

void AddPlotCommand(CLI::App& app, const CliStreams& streams) {
  auto request = std::make_shared<PlotRequest>();
  CLI::App* cmd = app.add_subcommand(
      "plot",
      "Draw the year the device reads: sun pieces over the exact times, their difference, "
      "summer time, the Moon");
  AddPlotOptions(*cmd, *request);
  // The place comes from --latitude and --longitude or from --place.
  cmd->get_option("--latitude")->required(false);
  cmd->get_option("--longitude")->required(false);
  auto town = std::make_shared<std::optional<std::string>>();
  cmd->add_option("--place", *town,
                  "A town of at least 1000 people for the exact times, instead of --latitude and "
                  "--longitude")
      ->excludes(cmd->get_option("--latitude"))
      ->excludes(cmd->get_option("--longitude"));
  cmd->footer(PlotExamples("tavren-cli plot"));
  cmd->callback([request, streams, town] {
    if (*town) {
      std::optional<std::string> latitude, longitude;
      if (!request->Latitude.empty()) latitude = request->Latitude;
      if (!request->Longitude.empty()) longitude = request->Longitude;
      PlaceOption(*town, latitude, longitude, streams.err);
      request->Latitude = *latitude;
      request->Longitude = *longitude;
    } else if (request->Latitude.empty() || request->Longitude.empty()) {
      throw UsageError("--latitude and --longitude, or --place, are required");
    }
    for (const std::string& note : CheckPlotRequest(*request).PlaceNotes)
      streams.err << "tavren-cli: " << note << "\n";
    const std::string bytes = ReadDataFile(request->File);
    ParseForReader(request->File, bytes);  // the decoder's words for a damaged file

    const std::optional<std::filesystem::path> folder = FoundProgramFolder();
    if (!folder) {
      throw std::runtime_error("plot: cannot find this program's folder, where " +
                               std::string(PlotProgram) + " lies");
    }
    const std::filesystem::path program = *folder / PlotProgram;
    if (!std::filesystem::exists(program)) {
      throw std::runtime_error("plot needs " + std::string(PlotProgram) +
                               " beside tavren-cli, and " + program.string() + " is missing");
    }
    std::vector<std::string> args = {"--latitude",  request->Latitude,
                                     "--longitude", request->Longitude,
                                     "--output",    request->Output,
                                     "--width",     std::to_string(request->Width),
                                     "--height",    std::to_string(request->Height),
                                     "--method",    request->Method,
                                     "--lang",      request->Lang};
    if (request->Clock) args.push_back("--clock");
    args.insert(args.end(), {"--", request->File});
    const Run run = RunProgram(program, args);
    streams.out << run.Out;
    if (run.End.Code != 0) {
      std::string message = run.Err;
      const std::string prefix = std::string(PlotProgram) + ": ";
      if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
      while (!message.empty() && message.back() == '\n') message.pop_back();
      // A child that ended without a word of its own was most likely killed.
      if (message.empty() || run.End.Code > 128) {
        message =
            std::string(PlotProgram) + " " + run.End.Text + (message.empty() ? "" : ": " + message);
      }
      throw std::runtime_error(message);
    }
    streams.err << run.Err;
  });
}

}  // namespace tavren
