/*
 * Places a date among the Kalends, Nones and Ides, and words the result in one of three languages.
 * RomanDateText calls RomanDateParts, which compares the day with the Nones, the Ides and the
 * month length from DaysInMonth, then builds a sentence around the resulting count, kind and
 * month. The names come from constant tables read through Pick, which throws for a language that
 * has no column. Nothing is kept between calls.
 */
#include "calendar/roman.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "calendar/rules.h"

namespace tavren {

namespace {

using Names3 = std::array<const char*, 3>;  // Catalan, Spanish, English

constexpr Names3 kKalendsNames = {"Calendes", "Calendas", "Calendae"};
constexpr Names3 kNonesNames = {"Nones", "Nonas", "Nonae"};

// Rows follow months 1 to 12 and columns follow Language 1 to 3, so both lookups subtract 1.
// Changing the order of either would give wrong names without any error.
constexpr std::array<Names3, 12> kMonthNames = {{
    {"Gener", "Enero", "January"},
    {"Febrer", "Febrero", "February"},
    {"Març", "Marzo", "March"},
    {"Abril", "Abril", "April"},
    {"Maig", "Mayo", "May"},
    {"Juny", "Junio", "June"},
    {"Juliol", "Julio", "July"},
    {"Agost", "Agosto", "August"},
    {"Setembre", "Septiembre", "September"},
    {"Octubre", "Octubre", "October"},
    {"Novembre", "Noviembre", "November"},
    {"Decembre", "Diciembre", "December"},
}};

// Rows start at weekday 0, Sunday, so WeekdayName uses the number as the index without subtracting
// 1.
constexpr std::array<Names3, 7> kWeekdayNames = {{
    {"Diumenge", "Domingo", "Sunday"},
    {"Dilluns", "Lunes", "Monday"},
    {"Dimarts", "Martes", "Tuesday"},
    {"Dimecres", "Miércoles", "Wednesday"},
    {"Dijous", "Jueves", "Thursday"},
    {"Divendres", "Viernes", "Friday"},
    {"Dissabte", "Sábado", "Saturday"},
}};

std::string Pick(const Names3& names, Language language, std::string_view what) {
  if (language < Catalan || language > English) {
    throw std::invalid_argument(std::string(what) + " language: " + std::to_string(language) +
                                " is not 1 (Catalan), 2 (Spanish) or 3 (English)");
  }
  return names[language - 1];
}

Int16 IdesDay(Int16 month) {
  if (month < 1 || month > 12) return 0;
  return (month == 3 || month == 5 || month == 7 || month == 10) ? 15 : 13;
}

}  // namespace

void RomanDateParts(Int16 day, Int16 month, Int16 year, Int16& count, RomanDayKind& kind,
                    std::string& kindName, Int16& referenceMonth, Language language) {
  const int d = day;
  const int last = DaysInMonth(month, year);
  const int ides = IdesDay(month);
  const int nones = ides - 8;

  // The work is done on local copies that start from the caller's values. A day that matches no
  // branch therefore keeps them, and a throw from Pick happens before any output is written.
  int c = count;
  RomanDayKind k = kind;
  int ref = month;
  if (d == 1) {
    c = 0;
    k = Kalends;
  } else if (d >= 2 && d <= nones - 2) {
    // Both ends are counted, hence the + 1: 2 January, with the Nones on the 5th, gives 5 - 2 + 1
    // = 4. The day just before the Nones has its own branch because this formula would give 2
    // there instead of 1.
    c = nones - d + 1;
    k = Nones;
  } else if (d == nones - 1 || d == nones) {
    c = nones - d;
    k = Nones;
  } else if (d >= nones + 1 && d <= ides - 2) {
    c = ides - d + 1;
    k = Ides;
  } else if (d == ides - 1 || d == ides) {
    c = ides - d;
    k = Ides;
  } else if (d >= ides + 1 && d <= last - 1) {
    // The leap day is counted twice: 24 and 25 February are both the 6th day.
    c = (month == 2 && IsLeapYear(year) && d <= 24) ? last - d + 1 : last - d + 2;
    // The next Kalends is day last + 1, so counting both ends adds 2: 14 January gives 31 - 14 + 2
    // = 19. In a leap February the 24th gives 29 - 24 + 1 = 6 and the 25th 29 - 25 + 2 = 6.
    k = Kalends;
    ref = month + 1;
  } else if (d == last) {
    c = 1;
    k = Kalends;
    ref = month + 1;
  }
  if (ref > 12) ref -= 12;

  std::string name = kindName;
  switch (k) {
    case Kalends:
      name = Pick(kKalendsNames, language, "RomanDateParts");
      break;
    case Nones:
      name = Pick(kNonesNames, language, "RomanDateParts");
      break;
    case Ides:
      name = "Idus";
      break;
    default:
      break;
  }

  count = CheckedInt16(c, "RomanDateParts count");
  kind = k;
  kindName = std::move(name);
  referenceMonth = CheckedInt16(ref, "RomanDateParts reference month");
}

std::string RomanDateText(Int16 day, Int16 month, Int16 year, Language language) {
  Int16 count = 0;
  RomanDayKind kind = Kalends;
  std::string kindName;
  Int16 referenceMonth = 0;
  RomanDateParts(day, month, year, count, kind, kindName, referenceMonth, language);
  const std::string number = std::to_string(count);
  const bool ides = kind == Ides;

  switch (language) {
    case English: {
      const std::string s = kindName + " of " + MonthName(referenceMonth, English);
      if (count == 0) return s;
      // RomanDateParts gives 1 for the day before and at least 3 for earlier days, so a count of 2
      // does not arise from it.
      if (count == 1 || count == 2) return "The day before " + s;
      if (count == 3) return "3rd day before " + s;
      return number + "th day before " + s;
    }
    case Spanish: {
      const std::string s = kindName + " de " + MonthName(referenceMonth, Spanish);
      // "Idus" takes the singular article here, while the Kalends and Nones take the feminine
      // plural.
      const std::string article = ides ? " del " : " de las ";
      if (count == 0) return s;
      if (count == 1 || count == 2) return "El día antes" + article + s;
      if (count == 3) return "3er día antes" + article + s;
      return number + "º día antes" + article + s;
    }
    case Catalan: {
      // Abril, Agost and Octubre begin with a vowel, so Catalan elides the preposition: 12 April
      // reads "El día abans de l'Idus d'Abril".
      const bool vowel = referenceMonth == 4 || referenceMonth == 8 || referenceMonth == 10;
      const std::string s =
          kindName + (vowel ? " d'" : " de ") + MonthName(referenceMonth, Catalan);
      const std::string article = ides ? " de l'" : " de les ";
      if (count == 0) return s;
      // The accent of "El día abans" against "3er dia abans" is the system's own text.
      if (count == 1 || count == 2) return "El día abans" + article + s;
      if (count == 3) return "3er dia abans" + article + s;
      if (count == 4) return "4rt dia abans" + article + s;
      return number + "è dia abans" + article + s;
    }
    // Reached only when the kind is Ides, whose name needs no lookup; for the other kinds Pick has
    // already thrown.
    default:
      return "";
  }
}

std::string MonthName(Int16 month, Language language) {
  if (month < 1 || month > 12) return "";
  return Pick(kMonthNames[month - 1], language, "MonthName");
}

std::string WeekdayName(Int16 weekday, Language language) {
  if (weekday < 0 || weekday > 6) return "";
  return Pick(kWeekdayNames[weekday], language, "WeekdayName");
}

}  // namespace tavren
