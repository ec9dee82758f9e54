/*
 * Checks the Roman-style dates, both as text and as separate parts, along with the month and
 * weekday names in three languages. Expected values come from hand-counted tables, from a day
 * count the tests make themselves with Julian Days, and from the C library's English names. The
 * parts come back through reference arguments, so the tests preset these before a call to tell an
 * output that was written from one left alone. Languages outside the lists are tried too, since
 * the result then depends on whether the date needs a language lookup at all.
 */
#include "calendar/roman.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <set>
#include <stdexcept>
#include <string>

#include "calendar/daynumber.h"
#include "calendar/rules.h"

namespace tavren {
namespace {

// The year matters in the February rows: 25 February is the 6th day before the Kalends of March in
// 2000 but the 5th in 2001. The last two rows give days that match no rule, for which the text is
// the bare Kalends of the given month, not of the next one.
TEST(RomanDateText, ReferenceTable) {
  struct Case {
    const char* name;
    Int16 day, month, year;
    const char* catalan;
    const char* spanish;
    const char* english;
  };
  // The worked examples of the Roman-style dates; 3, 5 and 12 January,
  // 15 March, 29 February, 12 October and 32 March counted by hand with the
  // inclusive Roman count.
  const Case cases[] = {
      {"1 January", 1, 1, 2000, "Calendes de Gener", "Calendas de Enero", "Calendae of January"},
      {"2 January", 2, 1, 2000, "4rt dia abans de les Nones de Gener",
       "4º día antes de las Nonas de Enero", "4th day before Nonae of January"},
      {"3 January", 3, 1, 2000, "3er dia abans de les Nones de Gener",
       "3er día antes de las Nonas de Enero", "3rd day before Nonae of January"},
      {"4 January", 4, 1, 2000, "El día abans de les Nones de Gener",
       "El día antes de las Nonas de Enero", "The day before Nonae of January"},
      {"5 January", 5, 1, 2000, "Nones de Gener", "Nonas de Enero", "Nonae of January"},
      {"6 January", 6, 1, 2000, "8è dia abans de l'Idus de Gener", "8º día antes del Idus de Enero",
       "8th day before Idus of January"},
      {"12 January", 12, 1, 2000, "El día abans de l'Idus de Gener",
       "El día antes del Idus de Enero", "The day before Idus of January"},
      {"13 January", 13, 1, 2000, "Idus de Gener", "Idus de Enero", "Idus of January"},
      {"14 January", 14, 1, 2000, "19è dia abans de les Calendes de Febrer",
       "19º día antes de las Calendas de Febrero", "19th day before Calendae of February"},
      {"7 March", 7, 3, 2000, "Nones de Març", "Nonas de Marzo", "Nonae of March"},
      {"13 March", 13, 3, 2000, "3er dia abans de l'Idus de Març",
       "3er día antes del Idus de Marzo", "3rd day before Idus of March"},
      {"15 March", 15, 3, 2000, "Idus de Març", "Idus de Marzo", "Idus of March"},
      {"30 March", 30, 3, 2000, "3er dia abans de les Calendes d'Abril",
       "3er día antes de las Calendas de Abril", "3rd day before Calendae of April"},
      {"24 February 2000", 24, 2, 2000, "6è dia abans de les Calendes de Març",
       "6º día antes de las Calendas de Marzo", "6th day before Calendae of March"},
      {"25 February 2000", 25, 2, 2000, "6è dia abans de les Calendes de Març",
       "6º día antes de las Calendas de Marzo", "6th day before Calendae of March"},
      {"29 February 2000", 29, 2, 2000, "El día abans de les Calendes de Març",
       "El día antes de las Calendas de Marzo", "The day before Calendae of March"},
      {"25 February 2001", 25, 2, 2001, "5è dia abans de les Calendes de Març",
       "5º día antes de las Calendas de Marzo", "5th day before Calendae of March"},
      {"12 October", 12, 10, 2000, "4rt dia abans de l'Idus d'Octubre",
       "4º día antes del Idus de Octubre", "4th day before Idus of October"},
      {"31 July", 31, 7, 2000, "El día abans de les Calendes d'Agost",
       "El día antes de las Calendas de Agosto", "The day before Calendae of August"},
      {"31 December", 31, 12, 2000, "El día abans de les Calendes de Gener",
       "El día antes de las Calendas de Enero", "The day before Calendae of January"},
      {"0 March, no rule", 0, 3, 2000, "Calendes de Març", "Calendas de Marzo",
       "Calendae of March"},
      {"32 March, no rule", 32, 3, 2000, "Calendes de Març", "Calendas de Marzo",
       "Calendae of March"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RomanDateText(c.day, c.month, c.year, Catalan), c.catalan) << c.name;
    EXPECT_EQ(RomanDateText(c.day, c.month, c.year, Spanish), c.spanish) << c.name;
    EXPECT_EQ(RomanDateText(c.day, c.month, c.year, English), c.english) << c.name;
  }
}

// The count, kind and month of the reference day, computed independently in the
// test: the next reference day on or after the date, the days to it from Julian
// Days, counted inclusively from two days on, and the leap day counted twice.
void ExpectPartsMatchDayCounts(Int16 year) {
  for (Int16 month = 1; month <= 12; ++month) {
    // The Ides fall on the 15th in these four months and on the 13th in the others. The Nones lie
    // eight days earlier, so on the 7th or the 5th.
    const Int16 ides = (month == 3 || month == 5 || month == 7 || month == 10) ? 15 : 13;
    const Int16 nones = ides - 8;
    // After the Ides of December the reference day lies in the next year. Without the year step
    // the Julian Day difference would come out negative; with it, 31 December is 1 day from 1
    // January.
    const Int16 nextMonth = month == 12 ? 1 : month + 1;
    const Int16 nextYear = month == 12 ? year + 1 : year;
    for (Int16 day = 1; day <= DaysInMonth(month, year); ++day) {
      // These defaults describe day 1, which is the Kalends of its own month; the branches below
      // change only what differs.
      RomanDayKind kind = Kalends;
      Int16 refMonth = month;
      long long toReference = 0;
      if (day == 1) {
        toReference = 0;
      } else if (day <= nones) {
        kind = Nones;
        toReference = nones - day;
      } else if (day <= ides) {
        kind = Ides;
        toReference = ides - day;
      } else {
        refMonth = nextMonth;
        // Julian Days are floating-point, so the difference is rounded to a whole count. For 14
        // January it is 18 days to 1 February.
        toReference = std::llround(JulianDay(1, nextMonth, nextYear, 0, Gregorian) -
                                   JulianDay(day, month, year, 0, Gregorian));
      }
      // The day itself counts 0 and the day before counts 1. From two days on both ends are
      // included, so 2 days become 3 and 18 become 19, and a count of 2 cannot occur.
      long long count = toReference <= 1 ? toReference : toReference + 1;
      // In a leap year the days from the Ides to the 24th drop one. 24 February 2000 is 6 days
      // from 1 March, 7 inclusively, and so 6 here; the 25th is 5 days away and also gives 6,
      // which is the day counted twice.
      if (month == 2 && IsLeapYear(year) && day > ides && day <= 24) --count;

      // No expected count or month is negative, so an output the call fails to set cannot pass by
      // chance.
      Int16 gotCount = -1;
      RomanDayKind gotKind = static_cast<RomanDayKind>(-1);
      std::string name;
      Int16 gotMonth = -1;
      RomanDateParts(day, month, year, gotCount, gotKind, name, gotMonth, English);
      EXPECT_EQ(gotCount, count) << year << "-" << month << "-" << day;
      EXPECT_EQ(gotKind, kind) << year << "-" << month << "-" << day;
      EXPECT_EQ(gotMonth, refMonth) << year << "-" << month << "-" << day;
      // Holds whatever the expected count is, so a mistake shared with the formula above would
      // still show here.
      EXPECT_NE(gotCount, 2) << year << "-" << month << "-" << day;
    }
  }
}

// A leap year, a common year and a century year without a leap day. In 1900 the 24th of February
// is 5 days from 1 March and counts 6 with no correction.
TEST(RomanDateParts, CountsDaysToTheReferenceDay) {
  ExpectPartsMatchDayCounts(2000);
  ExpectPartsMatchDayCounts(2001);
  ExpectPartsMatchDayCounts(1900);
}

TEST(RomanDateParts, ResultsAndKindNames) {
  struct Case {
    const char* name;
    Int16 day, month;
    Language language;
    Int16 count;
    RomanDayKind kind;
    const char* kindName;
    Int16 referenceMonth;
  };
  // Only the kind name varies with the language. The Ides are called Idus in all three, which is
  // why language 0 is accepted in the last row.
  const Case cases[] = {
      {"after the Ides of December", 14, 12, English, 19, Kalends, "Calendae", 1},
      {"Kalends, Catalan", 1, 5, Catalan, 0, Kalends, "Calendes", 5},
      {"Kalends, Spanish", 1, 5, Spanish, 0, Kalends, "Calendas", 5},
      {"Nones, Catalan", 7, 5, Catalan, 0, Nones, "Nones", 5},
      {"Nones, Spanish", 7, 5, Spanish, 0, Nones, "Nonas", 5},
      {"Nones, English", 7, 5, English, 0, Nones, "Nonae", 5},
      {"Ides, Catalan", 15, 5, Catalan, 0, Ides, "Idus", 5},
      {"Ides, Spanish", 14, 5, Spanish, 1, Ides, "Idus", 5},
      {"Ides need no language", 15, 5, 0, 0, Ides, "Idus", 5},
  };
  for (const Case& c : cases) {
    Int16 count = -1;
    RomanDayKind kind = static_cast<RomanDayKind>(-1);
    std::string kindName = "before";
    Int16 referenceMonth = -1;
    RomanDateParts(c.day, c.month, 2000, count, kind, kindName, referenceMonth, c.language);
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(kindName, c.kindName) << c.name;
    EXPECT_EQ(referenceMonth, c.referenceMonth) << c.name;
  }
}

// The count goes in as 9, so a 9 coming out means the call left it alone. The name is still looked
// up from the kind that was passed in, and the reference month is still set: month 13 reports 1,
// month 0 reports 0.
TEST(RomanDateParts, DateMatchingNoRuleKeepsTheCallersCountAndKind) {
  struct Case {
    const char* name;
    Int16 day, month;
    RomanDayKind kindIn;
    Int16 count;
    RomanDayKind kind;
    const char* kindName;
    Int16 referenceMonth;
  };
  // A kind with no name of its own shows that the name too is left alone when nothing can be
  // looked up.
  const RomanDayKind outside = static_cast<RomanDayKind>(7);
  const Case cases[] = {
      {"day 0", 0, 3, Nones, 9, Nones, "Nonae", 3},
      {"day after the last", 31, 4, Ides, 9, Ides, "Idus", 4},
      {"negative day", -5, 12, Kalends, 9, Kalends, "Calendae", 12},
      {"kind outside the three keeps the name", 0, 3, outside, 9, outside, "before", 3},
      {"month 13, day 2", 2, 13, Nones, 9, Nones, "Nonae", 1},
      {"month 13, day 1 is its Kalends", 1, 13, outside, 0, Kalends, "Calendae", 1},
      {"month 0, day 1 is its Kalends", 1, 0, outside, 0, Kalends, "Calendae", 0},
      // Without a month the Ides fall on day 0 and the Nones on day -8.
      {"month 13, day 0", 0, 13, outside, 0, Ides, "Idus", 1},
      {"month 13, day -8", -8, 13, outside, 0, Nones, "Nonae", 1},
  };
  for (const Case& c : cases) {
    Int16 count = 9;
    RomanDayKind kind = c.kindIn;
    std::string kindName = "before";
    Int16 referenceMonth = -1;
    RomanDateParts(c.day, c.month, 2000, count, kind, kindName, referenceMonth, English);
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(kindName, c.kindName) << c.name;
    EXPECT_EQ(referenceMonth, c.referenceMonth) << c.name;
  }
}

TEST(RomanDateParts, LanguageOutsideTheListsIsAnError) {
  for (const Language language : {Language{0}, Language{4}, Language{-1}}) {
    // 5 January is the Nones, so a successful call would give count 0, kind Nones and month 1.
    // Each preset differs from that, and a partial write before the exception would be seen.
    Int16 count = 9;
    RomanDayKind kind = Ides;
    std::string kindName = "before";
    Int16 referenceMonth = 5;
    try {
      RomanDateParts(5, 1, 2000, count, kind, kindName, referenceMonth, language);
      ADD_FAILURE() << "language " << language << ": expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("language: " + std::to_string(language)), std::string::npos)
          << message;
    }
    // Nothing is changed by the failed call.
    EXPECT_EQ(count, 9) << "language " << language;
    EXPECT_EQ(kind, Ides) << "language " << language;
    EXPECT_EQ(kindName, "before") << "language " << language;
    EXPECT_EQ(referenceMonth, 5) << "language " << language;
  }
}

// The outcome depends on the name needed. Ides dates get past the kind name and end in an empty
// text, while the Kalends and Nones names differ by language and their lookup throws. Day 0
// matches no rule but is worded as the Kalends, so it throws as well.
TEST(RomanDateText, LanguageOutsideTheLists) {
  EXPECT_EQ(RomanDateText(15, 3, 2000, 4), "");  // the Ides need no lookup
  EXPECT_EQ(RomanDateText(14, 3, 2000, 0), "");
  EXPECT_THROW(RomanDateText(1, 1, 2000, 4), std::invalid_argument);
  EXPECT_THROW(RomanDateText(7, 3, 2000, 0), std::invalid_argument);
  EXPECT_THROW(RomanDateText(0, 3, 2000, 4), std::invalid_argument);  // Kalends of March
}

// The English names against the C library's own, in the "C" locale the tests
// run in: a shifted or swapped row shows here.
TEST(Names, EnglishNamesAreTheCLibrarys) {
  char name[32];
  for (Int16 month = 1; month <= 12; ++month) {
    std::tm t{};
    // tm_mon counts from 0, hence the step down by one. The %B format reads no other field, so the
    // rest can stay zero.
    t.tm_mon = month - 1;
    // strftime returns 0 when the text does not fit, and the buffer is then unspecified; the
    // assertion stops the test before it is compared.
    ASSERT_GT(std::strftime(name, sizeof name, "%B", &t), 0u);
    EXPECT_EQ(MonthName(month, English), name) << "month " << month;
  }
  for (Int16 weekday = 0; weekday <= 6; ++weekday) {
    std::tm t{};
    // tm_wday counts from 0 for Sunday, and the weekday numbers here must do the same.
    t.tm_wday = weekday;
    ASSERT_GT(std::strftime(name, sizeof name, "%A", &t), 0u);
    EXPECT_EQ(WeekdayName(weekday, English), name) << "weekday " << weekday;
  }
}

// The weekday numbers are those of DayOfWeek: 1 January 2000 was a Saturday,
// 25 December 2024 a Wednesday.
TEST(Names, WeekdaysFollowDayOfWeekInEveryLanguage) {
  const Int16 saturday = DayOfWeek(1, 1, 2000, Gregorian);
  const Int16 wednesday = DayOfWeek(25, 12, 2024, Gregorian);
  EXPECT_EQ(WeekdayName(saturday, Catalan), "Dissabte");
  // The literal is split because a hex escape takes in all the hex digits that follow it, and b, a
  // and d are hex digits.
  EXPECT_EQ(WeekdayName(saturday, Spanish),
            "S\xC3\xA1"
            "bado");
  EXPECT_EQ(WeekdayName(wednesday, Catalan), "Dimecres");
  EXPECT_EQ(WeekdayName(wednesday, Spanish), "Mi\xC3\xA9rcoles");
  EXPECT_EQ(WeekdayName(wednesday, English), "Wednesday");
}

// Each language keeps its own column: twelve different months and seven
// different weekdays, and Catalan and Spanish share only Abril and Octubre.
TEST(Names, EachLanguageHasItsOwnWords) {
  for (Language language = Catalan; language <= English; ++language) {
    // A set drops duplicates, so a size of 12 or 7 proves that no word is repeated within a
    // language.
    std::set<std::string> months, weekdays;
    for (Int16 m = 1; m <= 12; ++m) months.insert(MonthName(m, language));
    for (Int16 w = 0; w <= 6; ++w) weekdays.insert(WeekdayName(w, language));
    EXPECT_EQ(months.size(), 12u) << "language " << language;
    EXPECT_EQ(weekdays.size(), 7u) << "language " << language;
  }
  for (Int16 m = 1; m <= 12; ++m) {
    // Comparing the two conditions checks both directions: April and October must agree, and the
    // other ten months must differ.
    EXPECT_EQ(MonthName(m, Catalan) == MonthName(m, Spanish), m == 4 || m == 10) << "month " << m;
    EXPECT_NE(MonthName(m, Spanish), MonthName(m, English)) << "month " << m;
  }
  EXPECT_EQ(MonthName(9, Catalan), "Setembre");
  EXPECT_EQ(MonthName(9, Spanish), "Septiembre");
  EXPECT_EQ(MonthName(12, Catalan), "Decembre");  // the system's spelling
  EXPECT_EQ(MonthName(12, Spanish), "Diciembre");
}

// Spelling out the bytes keeps the check independent of the source encoding. It also fails for a
// plain letter followed by a combining accent, which looks the same on screen.
TEST(Names, AccentedLettersAreSinglePrecomposedCodePoints) {
  // UTF-8 bytes of U+00E7, U+00E9, U+00E1, U+00ED, U+00BA and U+00E8.
  EXPECT_EQ(MonthName(3, Catalan), "Mar\xC3\xA7");
  EXPECT_EQ(WeekdayName(3, Spanish), "Mi\xC3\xA9rcoles");
  EXPECT_EQ(WeekdayName(6, Spanish),
            "S\xC3\xA1"
            "bado");
  EXPECT_EQ(RomanDateText(4, 1, 2000, Spanish),
            "El d\xC3\xAD"
            "a antes de las Nonas de Enero");
  EXPECT_EQ(RomanDateText(2, 1, 2000, Spanish),
            "4\xC2\xBA d\xC3\xAD"
            "a antes de las Nonas de Enero");
  EXPECT_EQ(RomanDateText(6, 1, 2000, Catalan), "8\xC3\xA8 dia abans de l'Idus de Gener");
}

TEST(Names, OutsideTheListsAndBadLanguages) {
  EXPECT_EQ(MonthName(13, Catalan), "");
  EXPECT_EQ(MonthName(0, 9), "");  // whatever the language
  EXPECT_EQ(WeekdayName(7, Spanish), "");
  EXPECT_EQ(WeekdayName(-1, 0), "");
  EXPECT_EQ(WeekdayName(6, English), "Saturday");
  EXPECT_EQ(MonthName(4, Catalan), "Abril");
  EXPECT_EQ(MonthName(4, Spanish), "Abril");
  try {
    // Month 3 is in the list, so the language is what gets refused; month 0 above returns an empty
    // name before the language matters.
    MonthName(3, 0);
    ADD_FAILURE() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("MonthName language: 0"), std::string::npos) << e.what();
  }
  EXPECT_THROW(WeekdayName(0, 4), std::invalid_argument);
}

}  // namespace
}  // namespace tavren
