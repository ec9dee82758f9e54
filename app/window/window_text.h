// The window's texts by the user's conventions (QLocale): numbers typed into
// its boxes, and the date texts that its load routine writes and its Generate
// command reads back. Each reader throws SettingsError, the refusal a value
// that WindowProblem words.
#pragma once

#include <QLocale>
#include <QString>
#include <chrono>

#include "app/text.h"
#include "calendar/numbers.h"
#include "datafile/settings.h"

namespace tavren {

// A whole number in `locale`'s digits (blanks around it and a sign accepted).
// Throws SettingsError of `field`'s `part` for a text that is not a number,
// for a fraction, an exponent or a group separator (Reason::NotWhole), and
// for a value outside -32768..32767.
Int16 ReadWholeNumber(const QString& text, const QLocale& locale, Setting field,
                      SettingPart part = SettingPart::Whole);

// The window's words for a refusal's problem, without the field's name:
// "\"4x\" is not a number", "\"41.38\" is not a whole number; the box takes
// whole degrees".
QString WindowProblem(const Refusal& refusal, const QLocale& locale);

// A text of the libraries in the application's language, from the same
// translation files as the window's own texts.
QString Translated(const Text& text);

// "dd-MMM-yyyy" with `locale`'s abbreviated standalone month name: "21-Dec-2024"
// in English, "01-febr.-2024" in Catalan.
QString WindowDateText(std::chrono::year_month_day date, const QLocale& locale);

// A date text back as a date: what WindowDateText writes for `locale` (month
// names in any case, the day also with one digit) or "2024-12-21". Throws
// SettingsError of `field` for any other text, and for a day the calendar
// does not have (Reason::NotACalendarDay).
std::chrono::year_month_day ReadWindowDate(const QString& text, const QLocale& locale,
                                           Setting field);

}  // namespace tavren
