/*
 * Turns text typed in the window's boxes into numbers and dates under a QLocale, and turns
 * failures into sentences in the window's language. The readers don't word their failures: they
 * throw a SettingsError around a Refusal, a plain value that is worded later, in a separate call.
 * Dates make a round trip, so the writer and the reader must use the same month names and be given
 * the same locale. Translations are looked up at each call, so a sentence follows the translators
 * installed at that moment.
 */
#include "app/window/window_text.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <optional>

#include "datafile/quote.h"

namespace tavren {

namespace {

// Named without its namespace, which Qt's lupdate does not follow in a return type.
using YearMonthDay = std::chrono::year_month_day;

// Qt's own form with the inflected month name, also read; "d" reads two digits too.
const QString DateReadFormat = QStringLiteral("d-MMM-yyyy");

// The window's words for what was typed, in the window's language.
struct WindowText {
  // The macro's argument is the context under which tr() looks up its texts. It has to match the
  // context in the translation files, or tr() gives back the English source.
  Q_DECLARE_TR_FUNCTIONS(tavren::WindowText)
};

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Fills only the first four members of the Refusal, so it suits reasons that are worded from the
// text alone.
[[noreturn]] void Refuse(Setting field, SettingPart part, Reason why, const QString& text) {
  throw SettingsError(Refusal{field, part, why, text.toStdString()});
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
  // The outermost hyphens bound the month name, so a hyphen inside the name would stay part of it.
  // In "01-febr.-2024" they are at 2 and 8, and the name is the 5 characters from 3, "febr.".
  const qsizetype first = text.indexOf(QLatin1Char('-'));
  const qsizetype last = text.lastIndexOf(QLatin1Char('-'));
  // The first test covers a text with no hyphen (-1) or no day before it (0). The second covers a
  // single hyphen, where both positions are equal, and an empty name as in "21--2024".
  if (first <= 0 || last <= first + 1) return std::nullopt;
  bool dayOk = false, yearOk = false;
  const int day = locale.toInt(text.left(first), &dayOk);
  const QString yearText = text.mid(last + 1);
  const int year = locale.toInt(yearText, &yearOk);
  // The year needs four characters, so "21-Dec-24" is not taken for the year 24.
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

// The strict integer reading decides whether the text is accepted. The second reading, as a real
// number, only picks the reason: in English "41.38" reads as a real and is NotWhole, while "4x"
// does not and is NotANumber.
Int16 ReadWholeNumber(const QString& text, const QLocale& locale, Setting field, SettingPart part) {
  // Digits alone: a group separator ("2.110" in German) is no more whole than
  // a fraction or an exponent.
  QLocale digits = locale;
  digits.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool whole = false;
  const qlonglong value = digits.toLongLong(text, &whole);
  if (!whole) {
    bool real = false;
    const double number = locale.toDouble(text, &real);
    Refuse(field, part, real && std::isfinite(number) ? Reason::NotWhole : Reason::NotANumber,
           text);
  }
  // The range is checked on the 64-bit value, before the cast could wrap it: 32768 is refused here
  // rather than becoming -32768.
  if (value < Int16Min || value > Int16Max) {
    throw SettingsError(
        Refusal{field, part, Reason::OutsideInt16, text.toStdString(), 0, Int16Min, Int16Max});
  }
  return static_cast<Int16>(value);
}

// Works from the inside out: a nested text is translated by recursion before it goes into the
// translated pattern around it. An argument without a nested text keeps its words as they are.
QString Translated(const Text& text) {
  std::vector<std::string> arguments;
  for (const TextArgument& a : text.Arguments)
    arguments.push_back(a.Nested.empty() ? a.Words : Translated(a.Nested.front()).toStdString());
  const std::string context(text.From.Context), source(text.From.Source);
  return Utf8(FillIn(QCoreApplication::translate(context.c_str(), source.c_str()).toStdString(),
                     arguments));
}

QString WindowDateText(std::chrono::year_month_day date, const QLocale& locale) {
  // A day that does not exist would make this QDate null and leave little but the hyphens, so
  // callers must pass a real date.
  const QDate d(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                static_cast<int>(unsigned(date.day())));
  // The standalone name: some languages inflect the name of a date ("de febr." in
  // Catalan), which reads wrongly between hyphens.
  return locale.toString(d, QStringLiteral("dd")) + QLatin1Char('-') +
         locale.standaloneMonthName(d.month(), QLocale::ShortFormat) + QLatin1Char('-') +
         locale.toString(d, QStringLiteral("yyyy"));
}

YearMonthDay ReadWindowDate(const QString& text, const QLocale& locale, Setting field) {
  const QString trimmed = text.trimmed();
  QDate date;
  if (const std::optional<DateParts> parts = WrittenDate(trimmed, locale)) {
    date = QDate(parts->Year, parts->Month, parts->Day);
    // Refused here, before the second reading, so that "2023-02-29" is reported as a day the
    // calendar lacks and not as a text that is no date.
    if (!date.isValid()) Refuse(field, SettingPart::Whole, Reason::NotACalendarDay, trimmed);
  }
  if (!date.isValid()) date = locale.toDate(trimmed, DateReadFormat);
  if (!date.isValid()) Refuse(field, SettingPart::Whole, Reason::NotADate, text);
  return std::chrono::year_month_day{std::chrono::year{date.year()},
                                     std::chrono::month{static_cast<unsigned>(date.month())},
                                     std::chrono::day{static_cast<unsigned>(date.day())}};
}

// Each case reads just the members of the Refusal that its reason needs, so whoever throws a
// reason must have filled those. The locale shapes only the dates; the language comes from the
// translators, and numbers put in by arg() are not localized.
QString WindowProblem(const Refusal& r, const QLocale& locale) {
  const QString text = Utf8(Quoted(r.Text));
  // The items as the window's lists show them.
  const auto list = [](const auto& items) {
    QStringList names;
    // These names are looked up in the window's own context, not WindowText's, so that they match
    // the lists on screen.
    for (std::string_view item : items)
      names << QCoreApplication::translate("tavren::GeneratorWindow", std::string(item).c_str());
    return names.join(WindowText::tr(", ", "between the items of a list"));
  };
  const auto date = [&locale](std::chrono::year_month_day d) { return WindowDateText(d, locale); };
  const bool latitude = r.Field == Setting::Latitude;
  switch (r.Why) {
    case Reason::NotANumber:
      return WindowText::tr("%1 is not a number").arg(text);
    case Reason::NotWhole:
      // Degrees are the fallback: any field but the zone, with any part but the minutes, gets that
      // wording.
      return (r.Field == Setting::Zone
                  ? WindowText::tr("%1 is not a whole number; the box takes whole hours")
              : r.Part == SettingPart::Minutes
                  ? WindowText::tr("%1 is not a whole number; the box takes whole minutes")
                  : WindowText::tr("%1 is not a whole number; the box takes whole degrees"))
          .arg(text);
    case Reason::OutsideInt16:
      return WindowText::tr("%1 is outside the range %2 to %3").arg(text).arg(r.Low).arg(r.High);
    case Reason::Negative:
      return (latitude
                  ? WindowText::tr("%1 is negative; the N or S box beside it gives the hemisphere")
                  : WindowText::tr("%1 is negative; the E or W box beside it gives the hemisphere"))
          .arg(text);
    case Reason::MinutesBeyond59:
      return WindowText::tr("minutes run from 0 to 59, not %1").arg(r.Value);
    case Reason::AngleBeyondLimit:
      if (!r.Text.empty()) {
        return (latitude ? WindowText::tr("a latitude is at most %1 degrees, not %2")
                         : WindowText::tr("a longitude is at most %1 degrees, not %2"))
            .arg(r.High)
            .arg(text);
      }
      // With no typed text to quote, the angle is rebuilt from a count of minutes: 5430 gives 90
      // degrees 30 minutes. The count should not be negative, since / and % would both carry the
      // sign.
      return (latitude
                  ? WindowText::tr("a latitude is at most %1 degrees, not %2 degrees %3 minutes")
                  : WindowText::tr("a longitude is at most %1 degrees, not %2 degrees %3 minutes"))
          .arg(r.High)
          .arg(r.Value / 60)
          .arg(r.Value % 60);
    case Reason::NotAHemisphere:
      return (latitude ? WindowText::tr("the hemisphere %1 is not N or S")
                       : WindowText::tr("the hemisphere %1 is not E or W"))
          .arg(text);
    case Reason::SignAndLetter:
    case Reason::NotAnAngle:
      return (latitude ? WindowText::tr("%1 is not a latitude")
                       : WindowText::tr("%1 is not a longitude"))
          .arg(text);
    case Reason::ZoneOutsideWorld:
      return WindowText::tr("%1 hours is not a zone of the world (%2 to +%3 hours)")
          .arg(r.Value)
          .arg(r.Low)
          .arg(r.High);
    case Reason::NotACalendarDay:
      // A date without text is shown in ISO form because WindowDateText cannot write a day that
      // does not exist.
      return WindowText::tr("%1 is not a day of the calendar")
          .arg(r.Text.empty() ? Utf8(IsoDate(r.Date)) : Utf8(r.Text));
    case Reason::NotADate: {
      // Written by WindowDateText in the user's locale, so the example is itself a form that
      // ReadWindowDate accepts.
      const std::chrono::year_month_day example{std::chrono::year{2024}, std::chrono::December,
                                                std::chrono::day{21}};
      return WindowText::tr("%1 is not a date; write it like %2").arg(text, date(example));
    }
    case Reason::DateOutsideFile: {
      using namespace std::chrono;
      // Both limits are spelled out here and not taken from the Refusal, so they must change
      // together with the check that throws this reason.
      return WindowText::tr("%1 is outside the dates the file can hold (%2 to %3)")
          .arg(date(r.Date), date(year{1910} / April / 15), date(year{2089} / September / 16));
    }
    case Reason::MoonRangeTooLong:
      return WindowText::tr("the range %1 to %2 spans %3 days; the Moon block holds at most %4")
          .arg(date(r.Date), date(r.Until))
          .arg(r.Value)
          .arg(r.High);
    case Reason::NotARule:
    case Reason::WordOutOfPlace:
      return WindowText::tr("%1 is not a rule").arg(text);
    case Reason::NotAnItem:
    case Reason::OutsideList: {
      QString items;
      switch (r.Part) {
        case SettingPart::Occurrence:
          items = list(OccurrenceItems);
          break;
        case SettingPart::Weekday:
          items = list(WeekdayItems);
          break;
        case SettingPart::Month:
          // Names only the first and last month to keep the sentence short; each is wrapped in an
          // array of one because list() takes a range.
          items =
              WindowText::tr("%1 to %2")
                  .arg(list(std::array{MonthItems.front()}), list(std::array{MonthItems.back()}));
          break;
        default:
          items = WindowText::tr("%1 to %2").arg(QStringLiteral("00:00"), QStringLiteral("23:00"));
      }
      // NotAnItem quotes the text that was given, while OutsideList has a number to show instead.
      const QString given = r.Why == Reason::NotAnItem ? text : QString::number(r.Value);
      return WindowText::tr("%1 is not an item of the list (%2)").arg(given, items);
    }
    case Reason::NotAMethod:
      return WindowText::tr("%1 is not a method").arg(text);
    // Leaves the switch for the English wording below. The switch has no default, so a compiler
    // can warn when a new Reason has no case.
    case Reason::Described:
      break;
  }
  // Words found elsewhere, in English.
  return Utf8(RefusalProblem(r));
}

}  // namespace tavren
