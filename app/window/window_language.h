// The window's language: Catalan, Spanish or English, from the system's
// locale unless the user chose one, which is remembered. The texts come from
// Qt's translation files (tavren_ca.qm, tavren_es.qm; English is the source),
// with Qt's own (qtbase_ca.qm) for its buttons and menus, and the dates and
// numbers from the language's QLocale.
#pragma once

#include <QLocale>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace tavren {

// "ca", "es" or "en", the codes the translation files carry.
struct WindowLanguage {
  QString Code;
  QString Name;  // in its own language: "Català", "Español", "English"
};

// The three, in the order the window lists them.
const QList<WindowLanguage>& WindowLanguages();

// The language of `locale` when the window has it, else English.
QString LanguageOfLocale(const QLocale& locale);

// The folders searched for the translation files: beside the program (a
// build) and the share/tavren/translations of its installation prefix.
QStringList TranslationFolders();

// Makes `code` the application's language: replaces the translators this
// function installed before with those of `code` from the first of `folders`
// that holds its file, and makes its locale the default (the system's own
// when it speaks that language, keeping its country's conventions). Widgets
// then receive a LanguageChange event. False when the file was not found,
// English aside, which needs none; the language is then English.
bool UseLanguage(const QString& code, const QStringList& folders = TranslationFolders());

// The language UseLanguage last made current ("en" before it was called).
QString CurrentLanguage();

// The window's settings file, or none when it was refused (a FIFO, a file of
// a gigabyte); `say` tells so on stderr.
std::unique_ptr<QSettings> WindowSettings(bool say);

// The user's choice from an earlier start, or empty.
QString RememberedLanguage();
void RememberLanguage(const QString& code);

}  // namespace tavren
