// The window's texts by the user's conventions (QLocale): numbers typed into
// its boxes, and the date texts that its load routine writes and its Generate
// command reads back. Each reader throws ControlError naming the control.
#pragma once

#include <QLocale>
#include <QString>
#include <chrono>

#include "calendar/numbers.h"
#include "datafile/settings.h"

namespace tavren {

// A control of the window as a message names it.
struct WindowField {
  QString Control;  // its objectName, e.g. "txtDegrees(0)"
  QString Name;     // what the user sees, e.g. "Latitude degrees"
};

// A text in the window that cannot become a setting. what() is the message for
// the user; Control() is the objectName of the control to correct.
class ControlError : public SettingsError {
 public:
  ControlError(const WindowField& field, const QString& problem);
  const QString& Control() const { return control_; }

 private:
  QString control_;
};

// A whole number in `locale`'s digits (blanks around it and a sign accepted).
// Throws ControlError for a text that is not a number, for a fraction, an
// exponent or a group separator (saying that the box takes whole `unit`,
// "degrees"), and for a value outside -32768..32767.
Int16 ReadWholeNumber(const QString& text, const QLocale& locale, const WindowField& field,
                      const QString& unit);

// "dd-MMM-yyyy" with `locale`'s abbreviated standalone month name: "21-Dec-2024"
// in English, "01-febr.-2024" in Catalan.
QString WindowDateText(std::chrono::year_month_day date, const QLocale& locale);

// A date text back as a date: what WindowDateText writes for `locale` (month
// names in any case, the day also with one digit) or "2024-12-21". Throws
// ControlError for any other text, and for a day the calendar does not have
// ("31-Feb-2025 is not a day of the calendar").
std::chrono::year_month_day ReadWindowDate(const QString& text, const QLocale& locale,
                                           const WindowField& field);

}  // namespace tavren
