// The window program as a process: the signals that end a program end it,
// and it answers --help and --version without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono_literals;

// SIGINT and SIGTERM end the window as they end any program, while it starts
// and once it waits for the user; a SIGHUP it was started to ignore does not.
TEST(WindowProgram, EndsByTheSignalsThatEndAProgram) {
  struct Case {
    std::vector<int> sent;
    bool hangUpIgnored;
    int ending;
  };
  const Case cases[] = {
      {{SIGINT}, false, SIGINT},
      {{SIGTERM}, false, SIGTERM},
      {{SIGHUP, SIGTERM}, true, SIGTERM},
  };
  for (const Case& c : cases) {
    const testing::TempFolder home;
    // Made before the fork: the child only execs.
    std::vector<std::string> variables = {"HOME=" + home.Path().string(),
                                          "QT_QPA_PLATFORM=offscreen",
                                          "XDG_RUNTIME_DIR=" + home.Path().string()};
    std::vector<char*> environment;
    for (std::string& v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Whatever the test was started with, e.g. SIGINT ignored in the background.
      for (const int s : {SIGINT, SIGTERM, SIGQUIT}) ::signal(s, SIG_DFL);
      ::signal(SIGHUP, c.hangUpIgnored ? SIG_IGN : SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execle(TAVREN_WINDOW, "tavren", static_cast<char*>(nullptr), environment.data());
      ::_exit(127);
    }
    std::this_thread::sleep_for(300ms);  // most often up and waiting by then
    for (const int s : c.sent) {
      ::kill(child, s);
      std::this_thread::sleep_for(50ms);
    }
    int status = 0;
    pid_t ended = 0;
    for (auto waited = 0ms; ended == 0 && waited < 10s; waited += 10ms) {
      ended = ::waitpid(child, &status, WNOHANG);
      if (ended == 0) std::this_thread::sleep_for(10ms);
    }
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "still running after signal " << c.sent.back();
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.ending)
        << "signal " << c.sent.back() << ": status " << status;
  }
}

struct Ended {
  int Code = -1;    // the exit code, -1 for a program ended otherwise
  std::string Out;  // stdout and stderr together
};

// The window started with `environment` (env's words) and `options`, both
// streams read.
Ended RunWindow(const std::string& environment, const std::string& options) {
  const std::string command =
      "env " + environment + " '" + TAVREN_WINDOW + "' " + options + " 2>&1";
  Ended ended;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return ended;
  char buffer[512];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    ended.Out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) ended.Code = WEXITSTATUS(status);
  return ended;
}

const std::string NoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

TEST(WindowProgram, AnswersHelpAndVersionWithoutADisplay) {
  struct Case {
    const char* option;
    const char* starts;
  };
  const Case cases[] = {{"--help", "Usage: tavren "},
                        {"-h", "Usage: tavren "},
                        {"--version", "tavren 1."},
                        {"-V", "tavren 1."}};
  for (const Case& c : cases) {
    const Ended ended = RunWindow(NoDisplay, c.option);
    EXPECT_EQ(ended.Code, 0) << c.option;
    EXPECT_TRUE(ended.Out.starts_with(c.starts)) << c.option << ": " << ended.Out;
  }
}

// Where there is no display, or the one named does not answer, one line says
// so and how else to run it; Qt would abort with advice to reinstall.
TEST(WindowProgram, WithoutADisplaySaysWhatToDoInOneLine) {
  const testing::TempFolder home;
  const std::string runtime = "XDG_RUNTIME_DIR=" + home.Path().string();
  const std::pair<std::string, std::string> cases[] = {
      {NoDisplay, ""},
      {NoDisplay + " QT_QPA_PLATFORM='wayland;xcb'", ""},
      {NoDisplay, "-platform xcb -style Fusion"},
      // A display named that no server holds.
      {"-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:7391 " + runtime, ""},
  };
  for (const auto& [environment, options] : cases) {
    const Ended ended = RunWindow(environment, options);
    EXPECT_EQ(ended.Code, 1) << environment << " " << options << ": " << ended.Out;
    EXPECT_TRUE(ended.Out.starts_with("tavren: no display found")) << ended.Out;
    EXPECT_NE(ended.Out.find("desktop session"), std::string::npos) << ended.Out;
    EXPECT_NE(ended.Out.find("tavren-cli"), std::string::npos) << ended.Out;
    EXPECT_EQ(std::count(ended.Out.begin(), ended.Out.end(), '\n'), 1) << ended.Out;
  }
}

// A mistake in the command line is named with exit code 2, display or not;
// Qt's own options stay the window's.
TEST(WindowProgram, RefusesWhatIsNeitherItsOwnNorQtsOption) {
  const std::pair<const char*, const char*> cases[] = {
      {"--bogus", "tavren: has no option --bogus\n"},
      {"-platform offscreen --bogus=1", "tavren: has no option --bogus\n"},
      {"ZAstro1.txt", "tavren: takes no arguments, and ZAstro1.txt is one\n"},
      {"-style", "tavren: -style needs a value\n"},
  };
  for (const auto& [options, says] : cases) {
    const Ended ended = RunWindow(NoDisplay, options);
    EXPECT_EQ(ended.Code, 2) << options;
    EXPECT_EQ(ended.Out, std::string(says) + "Run tavren --help for its options.\n") << options;
  }
}

}  // namespace
}  // namespace tavren
