// Rules of the Julian and Gregorian calendars and the cycles of the Easter
// reckoning. Dates and years are signed 16-bit (the year before 1 is 0) and the
// calendar flag `gregorian` is the one of calendar/daynumber.h (non-zero
// Gregorian, zero Julian). All arithmetic is signed 16-bit with truncating
// division and the remainder taking the dividend's sign, so negative years give
// negative remainders; a 16-bit step that overflows throws std::overflow_error.
// Weekdays are numbered 0 Sunday to 6 Saturday.
#pragma once

#include <optional>
#include <string>

#include "calendar/numbers.h"

namespace tavren {

// True for a leap year by the Gregorian rule (every 4th year, except the
// centuries not divisible by 400), whichever calendar the caller uses.
bool IsLeapYear(Int16 year);

// Days in `month` (1..12) of `year`, February counted by IsLeapYear; 0 for any
// other month. An omitted year is the year of the present local date; a given
// one is rounded to 16 bits (ties to even), throwing std::overflow_error when
// it does not fit.
Int16 DaysInMonth(Int16 month, std::optional<double> year = std::nullopt);

// Weekday of the date, 0 Sunday to 6 Saturday. Nothing is validated: months 13
// and 14 are January and February of the next year and other fields run
// through the linear formula. Serves years up to 26189 (Gregorian) and 26163
// (Julian); beyond, the running sum overflows. Negative years give values
// down to -6.
Int16 DayOfWeek(Int16 day, Int16 month, Int16 year, Int16 gregorian);

// Place of the year in the 28-year solar cycle, 1..28 (-26..1 for years under
// -8, whose remainder is negative or zero). Serves years up to 32759.
Int16 SolarCycle(Int16 year);

// Place of the year in the 19-year lunar cycle, 1..19 (-17..1 for negative
// years).
Int16 GoldenNumber(Int16 year);

// Epact of the year: 0..29 in the Julian calendar (-29..0 for negative
// years); 1..30 in the Gregorian one, with the solar and lunar corrections of
// the century, where 30 stands for the zero epact.
Int16 Epact(Int16 year, Int16 gregorian);

// Day and month of Easter Sunday of `year` in the chosen calendar, found from
// the paschal full moon of the epact table; the Julian result is a Julian
// calendar date. Serves years 0 to 26189 (Gregorian) and 0 to 26163 (Julian);
// a later year may overflow the weekday sum (std::overflow_error). For
// negative years the cycles leave their ranges and the result is no Easter; a
// Julian epact below the table there throws std::domain_error. The outputs are
// written only on success.
void EasterDate(Int16 year, Int16& day, Int16& month, Int16 gregorian);

// The later years whose calendar repeats that of `year` when every 4th year is
// a leap year, as "a-b-c" (or one year for a leap year): 2001 gives
// "2007-2018-2029", 2004 gives "2032". Empty for a year whose remainder by 4 is
// negative. Serves years up to 32739.
std::string SameCalendarYears(Int16 year);

}  // namespace tavren
