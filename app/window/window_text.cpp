#include "app/window/window_text.h"

#include <QDate>
#include <cmath>

namespace tavren {

namespace {

// Qt's own form with the inflected month name, also read; "d" reads two digits too.
const QString DateReadFormat = QStringLiteral("d-MMM-yyyy");

QString Quoted(const QString& text) { return QStringLiteral("\"%1\"").arg(text); }

// "d-MMM-yyyy" with the locale's standalone short month name, in any case.
QDate StandaloneDate(const QString& text, const QLocale& locale) {
  const qsizetype first = text.indexOf(QLatin1Char('-'));
  const qsizetype last = text.lastIndexOf(QLatin1Char('-'));
  if (first <= 0 || last <= first + 1) return {};
  bool dayOk = false, yearOk = false;
  const int day = locale.toInt(text.left(first), &dayOk);
  const QString yearText = text.mid(last + 1);
  const int year = locale.toInt(yearText, &yearOk);
  if (!dayOk || !yearOk || yearText.size() != 4) return {};
  const QString name = text.mid(first + 1, last - first - 1);
  for (int month = 1; month <= 12; ++month) {
    if (name.compare(locale.standaloneMonthName(month, QLocale::ShortFormat),
                     Qt::CaseInsensitive) == 0) {
      return QDate(year, month, day);
    }
  }
  return {};
}

}  // namespace

ControlError::ControlError(const WindowField& field, const QString& problem)
    : SettingsError(QStringLiteral("%1: %2.").arg(field.Name, problem).toStdString()),
      control_(field.Control) {}

Int16 ReadWholeNumber(const QString& text, const QLocale& locale, const WindowField& field) {
  bool ok = false;
  const double value = locale.toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) {
    throw ControlError(field, Quoted(text) + QStringLiteral(" is not a number"));
  }
  const std::optional<Int16> rounded = TryRoundToInt16(value);
  if (!rounded) {
    throw ControlError(field, QStringLiteral("%1 is outside the range %2 to %3")
                                  .arg(Quoted(text))
                                  .arg(Int16Min)
                                  .arg(Int16Max));
  }
  return *rounded;
}

QString WindowDateText(std::chrono::year_month_day date, const QLocale& locale) {
  const QDate d(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                static_cast<int>(unsigned(date.day())));
  // The standalone name: some languages inflect the name of a date ("de febr." in
  // Catalan), which reads wrongly between hyphens.
  return locale.toString(d, QStringLiteral("dd")) + QLatin1Char('-') +
         locale.standaloneMonthName(d.month(), QLocale::ShortFormat) + QLatin1Char('-') +
         locale.toString(d, QStringLiteral("yyyy"));
}

std::chrono::year_month_day ReadWindowDate(const QString& text, const QLocale& locale,
                                           const WindowField& field) {
  const QString trimmed = text.trimmed();
  QDate date = StandaloneDate(trimmed, locale);
  if (!date.isValid()) date = locale.toDate(trimmed, DateReadFormat);
  if (!date.isValid()) date = QDate::fromString(trimmed, Qt::ISODate);
  if (!date.isValid()) {
    const std::chrono::year_month_day example{std::chrono::year{2024}, std::chrono::December,
                                              std::chrono::day{21}};
    throw ControlError(field, QStringLiteral("%1 is not a date; write it like %2")
                                  .arg(Quoted(text), WindowDateText(example, locale)));
  }
  return std::chrono::year_month_day{std::chrono::year{date.year()},
                                     std::chrono::month{static_cast<unsigned>(date.month())},
                                     std::chrono::day{static_cast<unsigned>(date.day())}};
}

}  // namespace tavren
