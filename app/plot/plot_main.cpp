// tavren-plot: draws the picture for `tavren-cli plot`, which starts it from
// its own folder with the same options.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>

#include "app/plot/plot.h"
#include "datafile/internal/ending_signals.h"

namespace {

// Ends the drawing once the other end of the pipe `fd` closes: tavren-cli
// holds that end, so the drawing ends with the command however the command
// ends, SIGKILL included. The signal waits while the picture is put in place.
void EndWithPipe(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) {
    throw std::runtime_error("--parent-pipe: " + std::to_string(fd) + " is not an open pipe");
  }
  // Started with the ending signals held, which the thread keeps, so that
  // they go to the drawing thread.
  const tavren::EndingSignalsHeld held;
  std::thread([fd] {
    pollfd watched{fd, POLLIN, 0};
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
    ::signal(SIGTERM, SIG_DFL);
    ::kill(::getpid(), SIGTERM);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  tavren::PlotRequest request;
  CLI::App app{"Draw a data file's year as the device reads it", "tavren-plot"};
  tavren::AddPlotOptions(app, request);
  std::optional<int> parentPipe;
  // How tavren-cli plot starts it: not for a user, so not in the help.
  app.add_option("--parent-pipe", parentPipe,
                 "End when the other end of this pipe closes (how tavren-cli plot starts it)")
      ->type_name("FD")
      ->group("");
  app.footer(tavren::PlotExamples("tavren-plot"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  try {
    if (parentPipe) EndWithPipe(*parentPipe);
    std::cout << tavren::WritePlot(request) << std::flush;
  } catch (const std::exception& e) {
    std::cerr << "tavren-plot: " << e.what() << "\n";
    return 1;
  }
  return std::cout ? 0 : 1;
}
