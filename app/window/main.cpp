// tavren: the desktop window that writes the data file.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/places/place_table.h"
#include "app/program_folder.h"
#include "app/window/generator_window.h"
#include "app/window/window_language.h"
#include "datafile/internal/ending_signals.h"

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

// Also the source of the man page tavren(1).
std::string Help() {
  return "Usage: tavren [Qt options]\n"
         "Opens the window that writes the data file ZAstro1.txt: sun, twilight,\n"
         "daylight-saving, sun-sign and Moon rise and set data for one place.\n"
         "Enter generates the file; Ctrl+Q closes the window. The place, time zone,\n"
         "rules and method it was closed with come back at its next start, when the\n"
         "form would generate; the dates start from today. A setting the run would\n"
         "refuse is named in a message box, and an earlier file stays as it was.\n"
         "\n" +
         tavren::DataFolderHelp("It writes ZAstro1.txt") +
         "\n"
         "Options:\n"
         "  -h, --help     Print this help and exit\n"
         "  -V, --version  Print the version and exit\n"
         "  Qt's own options, such as -platform NAME and -style NAME, are taken too.\n"
         "\n"
         "Without a display it says so and ends with exit code 1; a mistake in its\n"
         "options ends it with exit code 2. The command line tavren-cli does the same\n"
         "without a window.\n";
}

// Answered before Qt starts, so that they need no display.
bool AnsweredWithoutWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::fputs(Help().c_str(), stdout);
      return true;
    }
    if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0) {
      std::printf("tavren " TAVREN_VERSION "\n%s\n", tavren::PlacesCredit);
      return true;
    }
  }
  return false;
}

// The options Qt takes itself (its application and the X11 and Wayland
// platforms), with whether a value follows; Qt reads "--name" as "-name" and
// "-name=value" as both.
struct QtOption {
  std::string_view Name;
  bool TakesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowtitle", true},
    {"qwindowicon", true},     {"geometry", true},
    {"title", true},           {"icon", true},
    {"display", true},         {"name", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"qmljsdebugger", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

struct Arguments {
  std::string Problem;   // empty when Qt may have them
  std::string Platform;  // the one -platform names, or empty
};

// Everything but Qt's own options is a mistake: the window takes no file and
// no option of its own beyond --help and --version.
Arguments ReadArguments(int argc, char** argv) {
  Arguments read;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a.size() < 2 || a[0] != '-') {
      read.Problem = "takes no arguments, and " + std::string(a) + " is one";
      return read;
    }
    std::string_view name = a.substr(a.starts_with("--") ? 2 : 1);
    std::optional<std::string_view> value;
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const auto known = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                    [name](const QtOption& o) { return o.Name == name; });
    if (known == std::end(QtOptions)) {
      read.Problem = "has no option " + std::string(a.substr(0, a.find('=')));
      return read;
    }
    if (known->TakesValue && !value) {
      if (i + 1 == argc) {
        read.Problem = std::string(a) + " needs a value";
        return read;
      }
      value = argv[++i];
    }
    if (name == "platform") read.Platform = *value;
  }
  return read;
}

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The one line for a window that has nowhere to show, naming the display
// that did not answer when one was named.
void SayNoDisplay() {
  std::string where;
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (Set(variable))
      where = std::string(" (") + variable + "=" + std::getenv(variable) + " does not answer)";
  }
  std::fprintf(stderr,
               "tavren: no display found%s: start the window in a desktop session, or use "
               "tavren-cli, which does the same on the command line\n",
               where.c_str());
  std::fflush(stderr);
}

// Whether Qt would try a platform that shows windows on a display while none
// is named: its default (X11, or Wayland in a Wayland session) or any of
// -platform's or QT_QPA_PLATFORM's list, such as "wayland;xcb".
bool DisplayMissing(const std::string& platformOption) {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return false;
  std::string platforms = platformOption;
  if (platforms.empty() && Set("QT_QPA_PLATFORM")) platforms = std::getenv("QT_QPA_PLATFORM");
  if (platforms.empty()) return true;
  std::size_t from = 0;
  while (from <= platforms.size()) {
    const std::size_t to = std::min(platforms.find(';', from), platforms.size());
    const std::string_view one = std::string_view(platforms).substr(from, to - from);
    if (!one.starts_with("xcb") && !one.starts_with("wayland")) return false;
    from = to + 1;
  }
  return true;
}

// While the application starts, a platform that cannot open its display ends
// the program through a fatal message, after warnings of its own; that ends
// here in the one line instead. What a start that succeeds said is shown.
bool starting = false;
std::vector<std::string> startWarnings;
QtMessageHandler qtHandler = nullptr;

void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (starting && type == QtFatalMsg) {
    SayNoDisplay();
    std::_Exit(1);
  }
  if (starting) {
    startWarnings.push_back(qFormatLogMessage(type, context, message).toStdString());
    return;
  }
  qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredWithoutWindow(argc, argv))
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  const Arguments arguments = ReadArguments(argc, argv);
  if (!arguments.Problem.empty()) {
    std::fprintf(stderr, "tavren: %s\nRun tavren --help for its options.\n",
                 arguments.Problem.c_str());
    return 2;
  }
  if (DisplayMissing(arguments.Platform)) {
    SayNoDisplay();
    return 1;
  }
  EndingSignals ending;  // before Qt starts a thread
  qtHandler = qInstallMessageHandler(StartMessage);
  starting = true;
  QApplication app(argc, argv);
  starting = false;
  for (const std::string& warning : startWarnings) std::fprintf(stderr, "%s\n", warning.c_str());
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
