// tavren: the desktop window that writes the data file.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>

#include "app/window/generator_window.h"
#include "app/window/window_language.h"
#include "datafile/ending_signals.h"

namespace {

// The signals that end a program by default, held back from every thread:
// Qt starts threads of its own, which inherit the mask, and a signal for the
// process goes to any thread that does not hold it back, which could end the
// window while the main thread has a temporary file named. The event loop
// takes them instead, between two events, and lets each take its course.
class EndingSignals {
 public:
  EndingSignals() {
    descriptor_ = ::signalfd(-1, &held_.Taken(), SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor_ < 0) held_.Release();
  }
  ~EndingSignals() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // Once the application exists.
  void Watch() {
    if (descriptor_ < 0) return;
    // Owned by the application, so that it goes before the application does.
    auto* notifier =
        new QSocketNotifier(descriptor_, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { Take(); });
  }

 private:
  // By default the signal ends the window here; an ignored one does nothing.
  void Take() {
    signalfd_siginfo info;
    while (::read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      tavren::EndingSignalsHeld::Deliver(static_cast<int>(info.ssi_signo));
    }
  }

  tavren::EndingSignalsHeld held_;
  int descriptor_ = -1;
};

constexpr const char* Help =
    "Usage: tavren [Qt options]\n"
    "Opens the window that writes the data file ZAstro1.txt: sun, twilight,\n"
    "daylight-saving, sun-sign and Moon rise and set data for one place.\n"
    "Enter generates the file; Ctrl+Q closes the window.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print this help and exit\n"
    "  -V, --version  Print the version and exit\n"
    "  Qt's own options, such as -platform NAME and -style NAME, are taken too.\n"
    "\n"
    "The command line tavren-cli does the same without a window.\n";

// Answered before Qt starts, so that they need no display.
bool AnsweredWithoutWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::fputs(Help, stdout);
      return true;
    }
    if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) {
      std::fputs("tavren " TAVREN_VERSION "\n", stdout);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredWithoutWindow(argc, argv))
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  EndingSignals ending;  // before Qt starts a thread
  QApplication app(argc, argv);
  ending.Watch();
  QApplication::setApplicationName(QStringLiteral("Tavren"));
  QApplication::setDesktopFileName(QStringLiteral("tavren"));
  QApplication::setWindowIcon(tavren::TavrenIcon());
  // The language chosen at an earlier start, else the system's.
  const QString language = tavren::RememberedLanguage();
  tavren::UseLanguage(language.isEmpty() ? tavren::LanguageOfLocale(QLocale::system()) : language);
  tavren::GeneratorWindow window;
  window.show();
  return app.exec();
}
