#include "app/window/window_text.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace tavren {

namespace {

// Qt's own form with the inflected month name, also read; "d" reads two digits too.
const QString DateReadFormat = QStringLiteral("d-MMM-yyyy");

// Named without its namespace, which Qt's lupdate does not follow in a return type.
using YearMonthDay = std::chrono::year_month_day;

// The window's texts about what was typed, in the window's language.
struct WindowText {
  Q_DECLARE_TR_FUNCTIONS(tavren::WindowText)
};

QString Quoted(const QString& text) {
  return QCoreApplication::translate("tavren::GeneratorWindow", "\"%1\"", "a text the user typed")
      .arg(text);
}

struct DateParts {
  int Year = 0, Month = 0, Day = 0;
};

// "d-MMM-yyyy" with the locale's standalone short month name, in any case, or
// "2024-12-21": the parts as written, which may not make a day of the calendar.
std::optional<DateParts> WrittenDate(const QString& text, const QLocale& locale) {
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
  if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch()) {
    return DateParts{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
  }
  const qsizetype first = text.indexOf(QLatin1Char('-'));
  const qsizetype last = text.lastIndexOf(QLatin1Char('-'));
  if (first <= 0 || last <= first + 1) return std::nullopt;
  bool dayOk = false, yearOk = false;
  const int day = locale.toInt(text.left(first), &dayOk);
  const QString yearText = text.mid(last + 1);
  const int year = locale.toInt(yearText, &yearOk);
  if (!dayOk || !yearOk || yearText.size() != 4) return std::nullopt;
  const QString name = text.mid(first + 1, last - first - 1);
  for (int month = 1; month <= 12; ++month) {
    if (name.compare(locale.standaloneMonthName(month, QLocale::ShortFormat),
                     Qt::CaseInsensitive) == 0) {
      return DateParts{year, month, day};
    }
  }
  return std::nullopt;
}

}  // namespace

ControlError::ControlError(const WindowField& field, const QString& problem)
    : SettingsError(WindowText::tr("%1: %2.").arg(field.Name, problem).toStdString()),
      control_(field.Control) {}

Int16 ReadWholeNumber(const QString& text, const QLocale& locale, const WindowField& field,
                      const QString& unit) {
  // Digits alone: a group separator ("2.110" in German) is no more whole than
  // a fraction or an exponent.
  QLocale digits = locale;
  digits.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool whole = false;
  const qlonglong value = digits.toLongLong(text, &whole);
  if (!whole) {
    bool real = false;
    const double number = locale.toDouble(text, &real);
    if (real && std::isfinite(number)) {
      throw ControlError(field, WindowText::tr("%1 is not a whole number; the box takes whole %2")
                                    .arg(Quoted(text), unit));
    }
    throw ControlError(field, WindowText::tr("%1 is not a number").arg(Quoted(text)));
  }
  if (value < Int16Min || value > Int16Max) {
    throw ControlError(field, WindowText::tr("%1 is outside the range %2 to %3")
                                  .arg(Quoted(text))
                                  .arg(Int16Min)
                                  .arg(Int16Max));
  }
  return static_cast<Int16>(value);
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

YearMonthDay ReadWindowDate(const QString& text, const QLocale& locale, const WindowField& field) {
  const QString trimmed = text.trimmed();
  QDate date;
  if (const std::optional<DateParts> parts = WrittenDate(trimmed, locale)) {
    date = QDate(parts->Year, parts->Month, parts->Day);
    if (!date.isValid()) {
      throw ControlError(field, WindowText::tr("%1 is not a day of the calendar").arg(trimmed));
    }
  }
  if (!date.isValid()) date = locale.toDate(trimmed, DateReadFormat);
  if (!date.isValid()) {
    const std::chrono::year_month_day example{std::chrono::year{2024}, std::chrono::December,
                                              std::chrono::day{21}};
    throw ControlError(field, WindowText::tr("%1 is not a date; write it like %2")
                                  .arg(Quoted(text), WindowDateText(example, locale)));
  }
  return std::chrono::year_month_day{std::chrono::year{date.year()},
                                     std::chrono::month{static_cast<unsigned>(date.month())},
                                     std::chrono::day{static_cast<unsigned>(date.day())}};
}

}  // namespace tavren
