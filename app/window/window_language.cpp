#include "app/window/window_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "app/config_file.h"

namespace tavren {

namespace {

QString& Current() {
  static QString code = QStringLiteral("en");
  return code;
}

// The translators installed for the current language, removed at the next change.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

QLocale::Language QtLanguage(const QString& code) {
  if (code == QLatin1String("ca")) return QLocale::Catalan;
  if (code == QLatin1String("es")) return QLocale::Spanish;
  return QLocale::English;
}

const char* const LanguageKey = "language";

}  // namespace

const QList<WindowLanguage>& WindowLanguages() {
  static const QList<WindowLanguage> languages = {
      {QStringLiteral("ca"), QStringLiteral("Català")},
      {QStringLiteral("es"), QStringLiteral("Español")},
      {QStringLiteral("en"), QStringLiteral("English")}};
  return languages;
}

QString LanguageOfLocale(const QLocale& locale) {
  for (const WindowLanguage& language : WindowLanguages()) {
    if (QtLanguage(language.Code) == locale.language()) return language.Code;
  }
  return QStringLiteral("en");
}

QStringList TranslationFolders() {
  const QString program = QCoreApplication::applicationDirPath();
  return {program + QStringLiteral("/translations"),
          QDir::cleanPath(program + QStringLiteral("/../share/tavren/translations"))};
}

bool UseLanguage(const QString& code, const QStringList& folders) {
  for (const std::unique_ptr<QTranslator>& t : Installed())
    QCoreApplication::removeTranslator(t.get());
  Installed().clear();
  const QString wanted = LanguageOfLocale(QLocale(QtLanguage(code)));
  bool found = wanted == QLatin1String("en");
  if (!found) {
    auto own = std::make_unique<QTranslator>();
    for (const QString& folder : folders) {
      if (own->load(QStringLiteral("tavren_") + wanted, folder)) {
        found = true;
        break;
      }
    }
    if (found) {
      QCoreApplication::installTranslator(own.get());
      Installed().push_back(std::move(own));
      // Qt's own texts (the message box's button, a box's context menu), when
      // Debian's qt6-translations-l10n is installed.
      auto qt = std::make_unique<QTranslator>();
      if (qt->load(QStringLiteral("qtbase_") + wanted,
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        Installed().push_back(std::move(qt));
      }
    }
  }
  const QString used = found ? wanted : QStringLiteral("en");
  const QLocale system = QLocale::system();
  QLocale::setDefault(system.language() == QtLanguage(used) ? system : QLocale(QtLanguage(used)));
  Current() = used;
  return found;
}

QString CurrentLanguage() { return Current(); }

QString RememberedLanguage() {
  const std::unique_ptr<QSettings> settings = WindowSettings(false);
  if (!settings) return {};
  const QString code = settings->value(QLatin1String(LanguageKey)).toString();
  for (const WindowLanguage& language : WindowLanguages())
    if (language.Code == code) return code;
  return {};
}

void RememberLanguage(const QString& code) {
  if (const std::unique_ptr<QSettings> settings = WindowSettings(false))
    settings->setValue(QLatin1String(LanguageKey), code);
}

// The user's tavren/tavren.ini, in the folder QSettings takes for its user
// scope (which QSettings::setPath may move), opened alone, as ReadConfigFile
// takes it: QSettings would wait on a FIFO and read a file of any size, and
// with an organization and application it reads the organization's and the
// system's files too. Refused, the window keeps its defaults and leaves the
// file as it is; `say` tells so on stderr.
std::unique_ptr<QSettings> WindowSettings(bool say) {
  // A name nobody has settings of, to learn the folder without reading tavren.ini.
  const QSettings probe(QSettings::IniFormat, QSettings::UserScope,
                        QStringLiteral("tavren-settings-folder"));
  const std::filesystem::path file =
      std::filesystem::path(probe.fileName().toStdString()).parent_path() / "tavren" / "tavren.ini";
  if (const ConfigFile read = ReadConfigFile(file); !read.Refusal.empty()) {
    if (say) {
      std::cerr << "tavren: "
                << IgnoredConfigNote(file, read.Refusal,
                                     "the window starts from its defaults and does not "
                                     "remember them")
                << "\n";
    }
    return nullptr;
  }
  return std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat);
}

}  // namespace tavren
