/*
 * Computes leap years, month lengths, weekdays, the cycles of the year and the date of Easter with
 * integer arithmetic. EasterDate ties most of it together: it takes the epact, which rests on the
 * golden number, turns it into a full moon date, and uses DayOfWeek and DaysInMonth to reach the
 * following Sunday. Intermediate values pass through CheckedInt16, so a step that leaves 16 bits
 * throws instead of wrapping.
 */
#include "calendar/rules.h"

#include <sstream>
#include <stdexcept>

#include "calendar/clock.h"

namespace tavren {

bool IsLeapYear(Int16 year) {
  if (year % 4 != 0) return false;
  if (year % 100 != 0) return true;
  return year % 400 == 0;
}

Int16 DaysInMonth(Int16 month, std::optional<double> year) {
  // The year is settled before the month is looked at, so one that does not fit throws even for a
  // month whose length does not depend on it.
  const Int16 y = year ? RoundToInt16(*year, "DaysInMonth year")
                       : CheckedInt16(PresentLocalDateTime().Year, "DaysInMonth present year");
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapYear(y) ? 29 : 28;
    default:
      return 0;
  }
}

Int16 DayOfWeek(Int16 day, Int16 month, Int16 year, Int16 gregorian) {
  // a is 1 for January and February and 0 for March to December, so the year is counted from March
  // and the leap day falls at its end. For 1 January 2000 that gives y = 1999, m = 11 and
  // monthTerm = 341 / 12 = 28. The Gregorian sum is 1 + 1999 + 499 - 19 + 4 + 28 = 2512, and 2512
  // % 7 = 6, a Saturday.
  const Int16 a = CheckedInt16(CheckedInt16(14 - month, "DayOfWeek 14 - month") / 12);
  const Int16 y = CheckedInt16(year - a, "DayOfWeek year - a");
  const Int16 twelveA = CheckedInt16(12 * a, "DayOfWeek 12 a");
  const Int16 m =
      CheckedInt16(CheckedInt16(month + twelveA, "DayOfWeek month + 12 a") - 2, "DayOfWeek m");
  const Int16 monthTerm = CheckedInt16(CheckedInt16(31 * m, "DayOfWeek 31 m") / 12);

  // The sum is checked after every addition: its partial sums set the year limits.
  constexpr const char* kSum = "DayOfWeek running sum";
  Int16 s;
  if (gregorian != 0) {
    s = CheckedInt16(day + y, kSum);
    s = CheckedInt16(s + y / 4, kSum);
    s = CheckedInt16(s - y / 100, kSum);
    s = CheckedInt16(s + y / 400, kSum);
    s = CheckedInt16(s + monthTerm, kSum);
  } else {
    s = CheckedInt16(5 + day, kSum);
    s = CheckedInt16(s + y, kSum);
    s = CheckedInt16(s + y / 4, kSum);
    s = CheckedInt16(s + monthTerm, kSum);
  }
  return CheckedInt16(s % 7);
}

Int16 SolarCycle(Int16 year) {
  return CheckedInt16(CheckedInt16(year + 8, "SolarCycle year + 8") % 28 + 1);
}

Int16 GoldenNumber(Int16 year) { return CheckedInt16(year % 19 + 1); }

Int16 Epact(Int16 year, Int16 gregorian) {
  Int16 e = CheckedInt16(CheckedInt16(11 * (GoldenNumber(year) - 1), "Epact 11 (G - 1)") % 30);
  if (gregorian == 0) return e;
  const Int16 s = CheckedInt16(year / 100 + 1, "Epact century");
  // For 2000 the golden number is 6, so e starts at 55 % 30 = 25. With s = 21 it becomes 25 - 15 =
  // 10, then 10 + 6 = 16, and the final 8 makes 24.
  e = CheckedInt16(e - CheckedInt16(3 * s, "Epact 3 S") / 4, "Epact solar correction");
  e = CheckedInt16(e + CheckedInt16(8 * s + 5, "Epact 8 S + 5") / 25, "Epact lunar correction");
  e = CheckedInt16(e + 8, "Epact");
  // One step of 30 is not enough from the year 8702 on (or far back), where the
  // corrections of the century exceed a whole cycle; the epact stays in 1..30.
  while (e > 30) e = CheckedInt16(e - 30);
  while (e < 1) e = CheckedInt16(e + 30);
  return e;
}

void EasterDate(Int16 year, Int16& day, Int16& month, Int16 gregorian) {
  Int16 e = Epact(year, gregorian);
  if (gregorian == 0) e = CheckedInt16(e + 8, "EasterDate Julian epact");

  // Paschal full moon: day d of month m.
  Int16 d;
  Int16 m;
  if (e >= 1 && e <= 23) {
    d = CheckedInt16(44 - e);
    m = 3;
    if (d > 31) {
      d = CheckedInt16(d - 31);
      m = 4;
    }
  } else if (e == 24) {
    // 43 - e would give 19 April here; the table holds this full moon at the 18th.
    d = 18;
    m = 4;
  } else if (e == 25) {
    d = GoldenNumber(year) > 11 ? 17 : 18;
    m = 4;
  } else if (e >= 26) {
    d = CheckedInt16(43 - e);
    m = 4;
  } else {
    std::ostringstream message;
    message << "EasterDate year: " << year << " gives the epact " << e
            << ", which the paschal full moon table does not cover (years below 0 are not served)";
    throw std::domain_error(message.str());
  }

  const Int16 w = DayOfWeek(d, m, year, gregorian);
  // A full moon on a Sunday has w = 0 and moves on a whole week, so Easter is always later than
  // the full moon for years from 0 on. In 2000 the full moon is Tuesday 18 April, giving 18 + 7 -
  // 2 = 23 April.
  Int16 x = CheckedInt16(d + 7 - w, "EasterDate Sunday after the full moon");
  const Int16 length = DaysInMonth(m, year);
  if (x > length) {
    x = CheckedInt16(x - length);
    m = CheckedInt16(m + 1);
  }
  day = x;
  month = m;
}

std::string SameCalendarYears(Int16 year) {
  const auto later = [year](int years) {
    return std::to_string(CheckedInt16(year + years, "SameCalendarYears later year"));
  };
  // A common year's calendar returns when the years passed plus the leap days among them make a
  // multiple of 7. From 2001, 6 years and one leap day make 7; from 2002, 11 years and three leap
  // days make 14.
  switch (year % 4) {
    case 0:
      return later(28);
    case 1:
      return later(6) + "-" + later(17) + "-" + later(28);
    case 2:
      return later(11) + "-" + later(17) + "-" + later(28);
    case 3:
      return later(11) + "-" + later(22) + "-" + later(28);
    default:
      return "";
  }
}

}  // namespace tavren
