// Dates told the Roman way, as the count of days before the next Kalends,
// Nones or Ides, and month and weekday names, in Catalan, Spanish and English
// (the English text keeps the Latin names of the reference days). Texts are
// UTF-8 with precomposed accented letters.
//
// The name lists take only the three languages below: a lookup that has to
// pick a name with any other Language throws std::invalid_argument naming the
// value. Months and weekdays outside the lists give an empty name instead.
#pragma once

#include <string>

#include "calendar/numbers.h"

namespace tavren {

using Language = Int16;

inline constexpr Language Catalan = 1;
inline constexpr Language Spanish = 2;
inline constexpr Language English = 3;

// The reference day of a Roman date. 16-bit so that a caller's value outside
// the three kinds survives RomanDateParts unchanged.
enum RomanDayKind : Int16 { Kalends = 0, Ides = 1, Nones = 2 };

// Works out the Roman date of day/month/year (February by IsLeapYear; the Ides
// are the 15th of March, May, July and October and the 13th otherwise, the
// Nones eight days earlier). The outputs are in-out:
// - count: 0 on the reference day, 1 the day before, otherwise 3 to 19 days
//   before it counting both ends (a leap year's 24 and 25 February are both 6);
// - kind: the reference day's kind;
// - kindName: the kind's name in `language`, "Idus" in every language; left as
//   it was when kind ends outside the three kinds;
// - referenceMonth: the month of the reference day, 1..12 (the next month after
//   the Ides, January after December).
// A day outside 1..DaysInMonth matches no rule: count and kind keep the
// caller's values and referenceMonth is the month (less 12 above 12). A month
// outside 1..12 has Ides 0, Nones -8 and no days: day 1 is its Kalends, no day
// from 2 on matches, and days -9 to 0 fall on the Nones and Ides rules.
// Throws std::invalid_argument for a language other than 1..3 when the Kalends
// or Nones must be named, and then changes no output.
void RomanDateParts(Int16 day, Int16 month, Int16 year, Int16& count, RomanDayKind& kind,
                    std::string& kindName, Int16& referenceMonth, Language language);

// The Roman date as a sentence, e.g. "4th day before Nonae of January",
// "4º día antes de las Nonas de Enero", "4rt dia abans de les Nones de Gener".
// A day matching no rule names the Kalends of the given month. Empty for a
// language other than 1..3 when the date's reference day is the Ides; throws
// std::invalid_argument for such a language otherwise.
std::string RomanDateText(Int16 day, Int16 month, Int16 year, Language language);

// Name of month 1..12 ("Gener", "Enero", "January", ...); empty for any other
// month whatever the language.
std::string MonthName(Int16 month, Language language);

// Name of weekday 0 (Sunday) to 6 (Saturday); empty for any other number
// whatever the language.
std::string WeekdayName(Int16 weekday, Language language);

}  // namespace tavren
