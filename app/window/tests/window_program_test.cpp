// The window program as a process: the signals that end a program end it,
// and it answers --help and --version without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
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
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") + TAVREN_WINDOW +
        "' " + c.option + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.option << ": " << status;
    EXPECT_TRUE(out.starts_with(c.starts)) << c.option << ": " << out;
  }
}

}  // namespace
}  // namespace tavren
