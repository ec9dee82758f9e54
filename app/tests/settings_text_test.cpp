/*
 * Checks how typed settings become numbers, angles in arc-minutes, dates and clock rules, and what
 * is said of those refused. The tests share no state and walk tables of cases: an accepted text is
 * compared with its value, a refused one must throw SettingsError. Some tables compare the whole
 * English message and others the Refusal that the exception carries, so a change of wording alone
 * leaves the latter passing. A refused text that gets through is recorded as a failure that does
 * not end the test, so the remaining rows still run.
 */
#include "app/settings_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace tavren {
namespace {

using namespace std::chrono;

TEST(SettingsText, WholeNumbersOnly) {
  struct Case {
    const char* text;
    int value;
  };
  // Blanks around the number, one sign and leading zeros are accepted; "041" is decimal 41, not
  // octal 33. The two longest values are the ends of the 16-bit range and still pass.
  const Case cases[] = {{"41", 41}, {" 41 ", 41},     {"+1", 1},   {"-5", -5},
                        {"-0", 0},  {"32767", 32767}, {"041", 41}, {"-32768", -32768}};
  for (const Case& c : cases)
    EXPECT_EQ(ParseWholeNumber(c.text, Setting::Zone, "--zone"), c.value) << c.text;

  struct Bad {
    const char* text;
    const char* problem;
  };
  // Three kinds of fault, told apart by the problem: a number written with a point or an exponent,
  // even 1e3 whose value is whole; a text that is no number here, with "nan", "inf" and the comma
  // of "1,5" among them; and a whole number past the 16-bit range, as -32769, one below its end.
  const Bad bad[] = {
      {"5.5", "is not a whole number: the file holds whole hours"},
      {"0.5", "is not a whole number: the file holds whole hours"},
      {".5", "is not a whole number: the file holds whole hours"},
      {"1.", "is not a whole number: the file holds whole hours"},
      {"-0.5", "is not a whole number: the file holds whole hours"},
      {"1e3", "is not a whole number: the file holds whole hours"},
      {"+-1", "is not a number"},
      {"++1", "is not a number"},
      {"", "is not a number"},
      {" ", "is not a number"},
      {"abc", "is not a number"},
      {"1,5", "is not a number"},
      {"nan", "is not a number"},
      {"inf", "is not a number"},
      {"4 1", "is not a number"},
      {"99999", "is outside the 16-bit range -32768..32767"},
      {"-32769", "is outside the 16-bit range -32768..32767"},
  };
  for (const Bad& b : bad) {
    // Only SettingsError is caught: an exception of another type leaves the loop and fails the
    // test as a whole.
    try {
      ParseWholeNumber(b.text, Setting::Zone, "--zone");
      ADD_FAILURE() << b.text << ": accepted";
    } catch (const SettingsError& e) {
      // The text is quoted as given, not trimmed: a single blank must come back as a blank between
      // the quotes.
      EXPECT_EQ(std::string(e.what()), "--zone: \"" + std::string(b.text) + "\" " + b.problem);
    }
  }
}

// The text must be a whole number before its range counts: "15" passes the first check and is
// refused by the limits -12 and 14, while "5.5" is refused as not whole. Both limits themselves
// are zones.
TEST(SettingsText, ZonesAreWholeHoursOfTheWorld) {
  EXPECT_EQ(ParseZoneHours("-12"), -12);
  EXPECT_EQ(ParseZoneHours("+14"), 14);
  const std::pair<const char*, const char*> bad[] = {
      {"15", "--zone: 15 hours is not a zone of the world (-12 to +14 hours)"},
      {"500", "--zone: 500 hours is not a zone of the world (-12 to +14 hours)"},
      {"-546", "--zone: -546 hours is not a zone of the world (-12 to +14 hours)"},
      {"5.5", "--zone: \"5.5\" is not a whole number: the file holds whole hours"},
  };
  for (const auto& [text, message] : bad) {
    try {
      ParseZoneHours(text);
      ADD_FAILURE() << text << ": accepted";
    } catch (const SettingsError& e) {
      // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(e.what(), message);
    }
  }
}

// An angle is one signed count of arc-minutes, degrees times 60 plus minutes, and the letter turns
// the sign of the whole sum: "2 11 W" is -(120 + 11) = -131.
TEST(SettingsText, PlaceAnglesAreSignedByTheirHemisphere) {
  EXPECT_EQ(ParsePlaceAngle("41 23 N", Setting::Latitude), 41 * 60 + 23);
  // With no whole degrees the sign must still reach the minutes: put on the degrees alone it would
  // be lost, since -0 is 0.
  EXPECT_EQ(ParsePlaceAngle(" 0  30 S", Setting::Latitude), -30);
  EXPECT_EQ(ParsePlaceAngle("2 11 W", Setting::Longitude), -(2 * 60 + 11));
  // The pole and the 180th meridian are the last angles accepted; one minute more is refused
  // further down.
  EXPECT_EQ(ParsePlaceAngle("90 0 S", Setting::Latitude), -90 * 60);
  EXPECT_EQ(ParsePlaceAngle("180 0 W", Setting::Longitude), -180 * 60);
  // The window's box: only the capital letter of the south or west turns the sign.
  EXPECT_EQ(PlaceCoordinate(41, 23, "S", Setting::Latitude), -(41 * 60 + 23));
  // The small letter is not refused here and leaves the angle positive, whereas ParsePlaceAngle
  // refuses "41 23 s" outright.
  EXPECT_EQ(PlaceCoordinate(41, 23, "s", Setting::Latitude), 41 * 60 + 23);
  EXPECT_EQ(PlaceCoordinate(2, 11, "W", Setting::Longitude), -(2 * 60 + 11));
  EXPECT_EQ(PlaceCoordinate(2, 11, "E", Setting::Longitude), 2 * 60 + 11);
  // "S" is not the letter that turns a longitude, so it counts like "E".
  EXPECT_EQ(PlaceCoordinate(2, 11, "S", Setting::Longitude), 2 * 60 + 11);
  // The window's boxes: the refusal says which box, so that the window marks it.
  const std::pair<Refusal, std::function<void()>> refused[] = {
      {{Setting::Latitude, SettingPart::Minutes, Reason::MinutesBeyond59, {}, 60},
       [] { PlaceCoordinate(41, 60, "N", Setting::Latitude); }},
      {{Setting::Latitude, SettingPart::Degrees, Reason::AngleBeyondLimit, {}, 90 * 60 + 1, 0, 90},
       [] { PlaceCoordinate(90, 1, "S", Setting::Latitude); }},
      {{Setting::Longitude,
        SettingPart::Degrees,
        Reason::AngleBeyondLimit,
        {},
        180 * 60 + 1,
        0,
        180},
       [] { PlaceCoordinate(180, 1, "E", Setting::Longitude); }},
  };
  // Comparing the whole Refusal covers setting, part, reason and numbers at once. An angle past
  // its limit carries its total in arc-minutes, 90 * 60 + 1 = 5401, beside the limit in degrees,
  // 90, and it is the degrees that are blamed although the extra minute caused it.
  for (const auto& [refusal, call] : refused) {
    try {
      call();
      ADD_FAILURE() << RefusalProblem(refusal) << ": accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(e.Refused(), refusal) << e.what();
    }
  }
  // A missing item, a letter of the other axis, a word for a number and a word too many; only the
  // type of the exception is checked here.
  for (const char* bad : {"41 23", "N", "41 23 E", "x 23 N", "41 23 N extra"}) {
    EXPECT_THROW(ParsePlaceAngle(bad, Setting::Latitude), SettingsError) << bad;
  }
}

// Places as people write them: decimal degrees to the nearest whole minute,
// told back in degrees and minutes.
TEST(SettingsText, DecimalDegreesBecomeTheNearestWholeMinute) {
  // The expected angle twice: arcMinutes as the signed count, told as the same count in degrees,
  // minutes and letter.
  struct Case {
    const char* text;
    bool latitude;
    int arcMinutes;
    const char* told;
  };
  // For example, -33.8688 degrees is -2032.128 arc-minutes, rounded to -2032 = -(33 * 60 + 52) and
  // told as 33° 52' S. A minus and the letter S give the same count, and the letter may follow
  // with or without a blank.
  const Case cases[] = {
      {"41.3833", true, 41 * 60 + 23, "41° 23' N"},
      {" -33.8688 ", true, -(33 * 60 + 52), "33° 52' S"},
      {"41.3833 N", true, 41 * 60 + 23, "41° 23' N"},
      {"33.8688S", true, -(33 * 60 + 52), "33° 52' S"},
      {"+41.38", true, 41 * 60 + 23, "41° 23' N"},
      {"2.1833 W", false, -(2 * 60 + 11), "2° 11' W"},
      {"151.2", false, 151 * 60 + 12, "151° 12' E"},
      {"41 N", true, 41 * 60, "41° 0' N"},
      {"-74", false, -74 * 60, "74° 0' W"},
      {"0.5125", true, 31, "0° 31' N"},       // 30.75 minutes
      {"0.00833333", true, 0, "0° 0' N"},     // half a minute: to the even 0
      {"0.025", true, 2, "0° 2' N"},          // 1.5 minutes: to the even 2
      {"59.995", true, 60 * 60, "60° 0' N"},  // the minutes carry into the degrees
      {"90.004", true, 90 * 60, "90° 0' N"},
      {"-180", false, -180 * 60, "180° 0' W"},
      {"41.38333 S", true, -(41 * 60 + 23), "41° 23' S"},
      {"0.5 S", true, -30, "0° 30' S"},
      {"41.9999 N", true, 42 * 60, "42° 0' N"},
      {"89.99999 N", true, 90 * 60, "90° 0' N"},
      {"179.999 E", false, 180 * 60, "180° 0' E"},
      {"0.125 N", true, 8, "0° 8' N"},    // 7.5 minutes: the even 8
      {"0.375 N", true, 22, "0° 22' N"},  // 22.5 minutes: the even 22
      {" 41.3833   N ", true, 41 * 60 + 23, "41° 23' N"},
  };
  for (const Case& c : cases) {
    const char positive = c.latitude ? 'N' : 'E', negative = c.latitude ? 'S' : 'W';
    const Setting setting = c.latitude ? Setting::Latitude : Setting::Longitude;
    const char* name = c.latitude ? "--latitude" : "--longitude";
    const PlaceAngle angle = ReadPlaceAngle(c.text, setting);
    EXPECT_EQ(angle.ArcMinutes, c.arcMinutes) << c.text;
    // Given the expected count, not the parsed one, so that a wrong parse does not fail this check
    // as well.
    EXPECT_EQ(PlaceText(static_cast<Int16>(c.arcMinutes), positive, negative), c.told) << c.text;
    // The note names the option, then the text without its outer blanks, so " -33.8688 " is quoted
    // as "-33.8688".
    EXPECT_EQ(PlaceAngleNote(c.text, angle, setting),
              std::string(name) + " " + std::string(Trim(c.text)) + " is " + c.told +
                  ", to the whole minute the file holds")
        << c.text;
  }
  const std::string given = "41 23 N";
  // Separate degrees and minutes leave nothing to tell, so the note is empty; "41 N" and "-74"
  // above are exact too, yet as decimal degrees they get their note.
  EXPECT_EQ(PlaceAngleNote(given, ReadPlaceAngle(given, Setting::Latitude), Setting::Latitude), "")
      << "used as given";

  // A sign beside a letter is refused even where the two agree, as in "+41.38 N". "1e300" is
  // malformed rather than too large, since exponents are not read. "90.01" is 5400.6 arc-minutes,
  // rounded to 5401 and so told as 90 degrees 1 minutes, while 90.004 above rounds back to the
  // pole and passes.
  const std::pair<const char*, std::string> refused[] = {
      {"-33.8 S",
       "--latitude: \"-33.8 S\" has both a minus and a letter; give the one or the other"},
      {"+33.8688 S",
       "--latitude: \"+33.8688 S\" has both a plus and a letter; give the one or the other"},
      {"+41.38 N",
       "--latitude: \"+41.38 N\" has both a plus and a letter; give the one or the other"},
      {"41.3833 n", "--latitude: the hemisphere \"n\" is not N or S"},
      {"2.1833 W", "--latitude: the hemisphere \"W\" is not N or S"},
      {"91.5", "--latitude: a latitude is at most 90 degrees, not \"91.5\""},
      {"1e300",
       "--latitude: \"1e300\" is not degrees, minutes and N or S, nor decimal degrees and N or S "
       "(for example \"41 23 N\" or \"41.3833 N\")"},
      {"90.01", "--latitude: a latitude is at most 90 degrees, not 90 degrees 1 minutes"},
      {"41.5.3",
       "--latitude: \"41.5.3\" is not degrees, minutes and N or S, nor decimal degrees and N or S "
       "(for example \"41 23 N\" or \"41.3833 N\")"},
      {"- 41.5",
       "--latitude: \"- 41.5\" is not degrees, minutes and N or S, nor decimal degrees and N or S "
       "(for example \"41 23 N\" or \"41.3833 N\")"},
  };
  for (const auto& [text, message] : refused) {
    try {
      ParsePlaceAngle(text, Setting::Latitude);
      ADD_FAILURE() << text << ": accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), message) << text;
    }
  }
}

// Exact ties of arc-minutes round to the even minute, and whatever lies above
// or below a tie, however far out in the digits, to its side; a double times
// 60 gets about 70 of the ties between 0 and 180 degrees wrong. Expected
// values: the exact decimal times 60, rounded half to even by hand.
TEST(SettingsText, DecimalDegreesRoundExactlyTiesToEven) {
  struct Case {
    const char* text;
    bool latitude;
    int arcMinutes;
  };
  // 1.025 degrees is 61.5 arc-minutes and goes up to 62, 2.075 is 124.5 and goes down to 124.
  // South and west round by size before the sign: 490.5 S is -490. The rows with a long tail of
  // digits differ from a tie by less than a double can hold, so they pass only if the digits are
  // read exactly.
  const Case cases[] = {
      {"1.025", true, 62},                         // 61.5
      {"2.075", true, 124},                        // 124.5
      {"8.175 S", true, -490},                     // 490.5: 8° 10' S
      {"64.225 W", false, -3854},                  // 3853.5: 64° 14' W
      {"41.075", true, 2464},                      // 2464.5
      {"41.07500000000000000000001", true, 2465},  // just above the tie
      {"41.07499999999999999999999", true, 2464},  // just below it
      {"1.0249999", true, 61},
      {"1.0250001", true, 62},
      {"2.0750000000000000001", true, 125},
      {"2.07500000000000000000", true, 124},  // zeros keep the tie
      {"0.075", true, 4},                     // 4.5
      {"179.975 E", false, 10798},            // 10798.5
      {"-179.975", false, -10798},
      {"90.0083333", true, 5400},     // 5400.499998: the pole
      {"012.3450000001", true, 741},  // 740.7000000060
      // Half a minute that no decimal reaches exactly: 1/120 degree.
      {"0.0083333334", true, 1},                   // 0.500000004
      {"0.0083333333", true, 0},                   // 0.499999998
      {"41.39166666666666666666667", true, 2484},  // 2483.5000...0002
      {"41.39166666666666666666666", true, 2483},  // 2483.4999...9996
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePlaceAngle(c.text, c.latitude ? Setting::Latitude : Setting::Longitude),
              c.arcMinutes)
        << c.text;
  }
  // Every half minute from 0 to 180 degrees, (2k + 1) / 120 degrees, written
  // to 12 places just below and just above it; a third of them end within
  // those places and are exact ties, which go to the even minute.
  constexpr long long Scale = 1'000'000'000'000;  // 12 places
  // Writes a count of units of 10^-12 degree without floating point, which could shift the last
  // place. The remainder is padded to 12 digits, so 25000000000 reads "0.025000000000". The count
  // must not be negative, or the remainder would bring a minus of its own.
  const auto text = [](long long units) {
    char t[40];
    std::snprintf(t, sizeof t, "%lld.%012lld", units / Scale, units % Scale);
    return std::string(t);
  };
  // k is the whole minute below the half minute tested. The last k, 10799, rounds up to 10800, the
  // 180 degrees that are still accepted.
  for (long long k = 0; k < 180 * 60; ++k) {
    // The division cuts off, so this is the half minute itself or just under it: k = 0 gives
    // 8333333333 units, cut, and k = 1 gives 25000000000, exact. The largest product, 21599 *
    // 10^12, fits in 64 bits.
    const long long below = (2 * k + 1) * Scale / 120;
    // 10^12 / 120 lacks only a factor of 3, so the tie is exact when 2k + 1 is a multiple of 3: k
    // = 1, 4, 7 and so on.
    const bool tie = (2 * k + 1) * Scale % 120 == 0;
    // For k = 1 the tie is 1.5 minutes and goes to 2; for k = 4 it is 4.5 and goes to 4.
    const long long even = k % 2 == 0 ? k : k + 1;
    // At a tie one unit is taken off to get under it; otherwise the cut has already done so. One
    // unit more lies above the half minute in both cases.
    const std::string at = text(below), under = text(tie ? below - 1 : below),
                      over = text(below + 1);
    if (tie) {
      EXPECT_EQ(ParsePlaceAngle(at, Setting::Longitude), even) << at << ": a tie";
    }
    EXPECT_EQ(ParsePlaceAngle(under, Setting::Longitude), k) << under;
    EXPECT_EQ(ParsePlaceAngle(over, Setting::Longitude), k + 1) << over;
  }
}

TEST(SettingsText, PlacesThatDoNotExistAreRefused) {
  // Builds the long refusal of a minus beside separate degrees and minutes; the letters and both
  // examples change with the axis.
  const auto negative = [](const char* text, const char* letters, const char* example,
                           const char* decimal) {
    return "\"" + std::string(text) + "\" has a negative number; the letter " + letters +
           " gives the hemisphere (for example \"" + example + "\" or \"" + decimal + "\")";
  };
  struct Case {
    const char* text;
    bool latitude;
    std::string message;
  };
  // Where two things are wrong the message shows which is checked first: "32767 32767 N" is told
  // of its minutes, not its degrees. "41.38 0 N" names the degrees as the part at fault, because a
  // decimal may not stand beside separate minutes.
  const Case cases[] = {
      {"41 23 s", true, "--latitude: the hemisphere \"s\" is not N or S"},
      {"91 0 N", true, "--latitude: a latitude is at most 90 degrees, not 91 degrees 0 minutes"},
      {"90 30 N", true, "--latitude: a latitude is at most 90 degrees, not 90 degrees 30 minutes"},
      {"180 0 S", true, "--latitude: a latitude is at most 90 degrees, not 180 degrees 0 minutes"},
      {"32767 32767 N", true, "--latitude: minutes run from 0 to 59, not 32767"},
      {"41 60 N", true, "--latitude: minutes run from 0 to 59, not 60"},
      {"41 75 N", true, "--latitude: minutes run from 0 to 59, not 75"},
      {"-41 23 N", true, "--latitude: " + negative("-41 23 N", "N or S", "41 23 N", "41.3833 N")},
      {"41 -23 N", true, "--latitude: " + negative("41 -23 N", "N or S", "41 23 N", "41.3833 N")},
      {"41.38 0 N", true,
       "--latitude degrees: \"41.38\" is not a whole number: the place is given in whole degrees "
       "and minutes"},
      {"181 0 E", false,
       "--longitude: a longitude is at most 180 degrees, not 181 degrees 0 minutes"},
      {"999 59 W", false,
       "--longitude: a longitude is at most 180 degrees, not 999 degrees 59 minutes"},
      {"-41.5 N", true,
       "--latitude: \"-41.5 N\" has both a minus and a letter; give the one or the other"},
      {"90.01 N", true, "--latitude: a latitude is at most 90 degrees, not 90 degrees 1 minutes"},
      {"1e9.5 N", true,
       "--latitude: \"1e9.5 N\" is not degrees, minutes and N or S, nor decimal degrees and N or S "
       "(for example \"41 23 N\" or \"41.3833 N\")"},
      {"99999.5 N", true, "--latitude: a latitude is at most 90 degrees, not \"99999.5 N\""},
      {"41.5.2 N", true,
       "--latitude: \"41.5.2 N\" is not degrees, minutes and N or S, nor decimal degrees and N or "
       "S "
       "(for example \"41 23 N\" or \"41.3833 N\")"},
      {"180.5 W", false,
       "--longitude: a longitude is at most 180 degrees, not 180 degrees 30 minutes"},
      {"2 -11 E", false, "--longitude: " + negative("2 -11 E", "E or W", "2 11 E", "2.1833 E")},
  };
  for (const Case& c : cases) {
    try {
      if (c.latitude) {
        ParsePlaceAngle(c.text, Setting::Latitude);
      } else {
        ParsePlaceAngle(c.text, Setting::Longitude);
      }
      ADD_FAILURE() << c.text << ": accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// What a window or a page marks and words in its own language comes with the
// refusal, not from its English text.
TEST(SettingsText, RefusalsCarryTheSettingThePartAndTheReason) {
  struct Case {
    // Held as a function so that the parse runs, and throws, inside the try below and not while
    // the table is built.
    std::function<void()> parse;
    Refusal refusal;
  };
  // The names passed in, such as "Latitude" or "Time zone", appear nowhere in the expected
  // refusals. A fault of one part carries that part's text, "2.5", while a clash of sign and
  // letter carries the whole "+33.8688 S". A zone carries its value and both limits: 15, -12, 14.
  const Case cases[] = {
      {[] { ParsePlaceAngle("41 2.5 N", Setting::Latitude, "Latitude"); },
       {Setting::Latitude, SettingPart::Minutes, Reason::NotWhole, "2.5"}},
      {[] { ParsePlaceAngle("2 60 W", Setting::Longitude, "Longitude"); },
       {Setting::Longitude, SettingPart::Minutes, Reason::MinutesBeyond59, {}, 60}},
      {[] { ParsePlaceAngle("+33.8688 S", Setting::Latitude); },
       {Setting::Latitude, SettingPart::Whole, Reason::SignAndLetter, "+33.8688 S", 1, 0, 90}},
      {[] { ParseZoneHours("15", "Time zone"); },
       {Setting::Zone, SettingPart::Whole, Reason::ZoneOutsideWorld, {}, 15, -12, 14}},
      {[] { ParseDate("2025-02-29", Setting::EndDate, "Final date"); },
       {Setting::EndDate, SettingPart::Whole, Reason::NotACalendarDay, "2025-02-29"}},
      {[] { ParseDstRule("Last Sunday of March at 02:00 is 3:30", Setting::Rule2); },
       {Setting::Rule2, SettingPart::NewHour, Reason::NotAnItem, "3:30"}},
      {[] { ParseDstRule("Last Sunday in March at 02:00 is 03:00", Setting::Rule1); },
       {Setting::Rule1, SettingPart::Whole, Reason::WordOutOfPlace, "in", 2}},
      {[] { ParseMethod("fast"); },
       {Setting::Method, SettingPart::Whole, Reason::NotAMethod, "fast"}},
  };
  for (const Case& c : cases) {
    try {
      c.parse();
      ADD_FAILURE() << RefusalProblem(c.refusal) << ": accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(e.Refused(), c.refusal) << e.what();
    }
  }
}

TEST(SettingsText, DatesInIsoAndWindowForms) {
  // The ISO form and the window's day-month-year form give the same date; the month's abbreviation
  // is read in either case.
  EXPECT_EQ(ParseDate("2024-12-21", Setting::StartDate, "--from"), 2024y / December / 21);
  EXPECT_EQ(ParseDate("21-Dec-2024", Setting::StartDate, "--from"), 2024y / December / 21);
  EXPECT_EQ(ParseDate("01-feb-2000", Setting::StartDate, "--from"), 2000y / February / 1);
  EXPECT_EQ(ParseDate("29-Feb-2024", Setting::StartDate, "--from"), 2024y / February / 29);
  EXPECT_EQ(WindowDate(2024y / December / 1), "01-Dec-2024");
  // Refused are a month 13, a 29 February outside a leap year, a month name that is not English,
  // slashes, a year of two digits and anything left over after the date.
  for (const char* bad : {"", "2024-13-01", "2023-02-29", "21-Dez-2024", "2024/12/21",
                          "21-12-2024x", "24-12-21", "2024-12-21-1"}) {
    EXPECT_THROW(ParseDate(bad, Setting::StartDate, "--from"), SettingsError) << bad;
  }
}

TEST(SettingsText, RuleRowsReadAsSentences) {
  struct Case {
    const char* text;
    ClockRule rule;
  };
  // A rule holds occurrence, weekday, month, hour and new hour: 5 is "Last", and weekdays count
  // from Monday as 1 to Sunday as 7. Letter case and runs of blanks or tabs do not matter, and an
  // hour may be "0:00", "02:00" or a bare "12".
  const Case cases[] = {
      {"Last Sunday of March at 02:00 is 03:00", {5, 7, 3, 2, 3}},
      {"  last   sunday OF october\tat 03:00 is 02:00 ", {5, 7, 10, 3, 2}},
      {"First Monday of April at 0:00 is 23:00", {1, 1, 4, 0, 23}},
      {"second MOONDAY of january AT 12 IS 13:00", {2, 1, 1, 12, 13}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDstRule(c.text, Setting::Rule1), c.rule) << c.text;
  // Written back, hours always get two digits and minutes, and weekday 1 is spelt "Moonday", which
  // the parser reads as well as "Monday".
  EXPECT_EQ(FormatDstRule({5, 7, 10, 3, 2}), "Last Sunday of October at 03:00 is 02:00");
  EXPECT_EQ(FormatDstRule({1, 1, 1, 0, 0}), "First Moonday of January at 00:00 is 00:00");
  // The window's positions: "Last" "Sunday" "March" "02:00" "03:00".
  const ClockRule spring = RuleAtListPositions({4, 6, 2, 2, 3});
  EXPECT_EQ(spring, (ClockRule{LastOccurrence, 7, 3, 2, 3}));
  const RuleListPositions back = ListPositionsOf(spring);
  // Copied into vectors so that one comparison covers the five fields and a mismatch prints them
  // all.
  EXPECT_EQ(std::vector<int>({back.Occurrence, back.Weekday, back.Month, back.Hour, back.NewHour}),
            std::vector<int>({4, 6, 2, 2, 3}));
  // Words must be written out, hours run from 0 to 23 on the full hour, and an hour takes no sign,
  // not even "-0".
  for (const char* bad :
       {"", "Fifth Sunday of March at 02:00 is 03:00", "Last Sun of March at 02:00 is 03:00",
        "Last Sunday of Mars at 2 is 3", "Last Sunday of March at 02:30 is 03:00",
        "Last Sunday of March at 24 is 3", "Last Sunday of March at -1 is 03:00",
        "Last Sunday of March at +2 is 03:00", "Last Sunday of March at 2 is -0",
        "Last Sunday of March at 02:00", "last sunday october 3 2"}) {
    EXPECT_THROW(ParseDstRule(bad, Setting::Rule1), SettingsError) << bad;
  }
  // The words between the items stand where the sentence has them.
  const std::string shape =
      " is not a rule: occurrence, weekday, \"of\", month, \"at\", hour, \"is\", hour";
  // Missing or scattered joining words get the description of the whole shape. When just the
  // joining words are mixed up, the first wrong one from the left is named: in the third row "at"
  // and "of" are both misplaced and only "at" is told.
  const std::pair<const char*, std::string> shapes[] = {
      {"Last Sunday October 03:00 02:00", "\"Last Sunday October 03:00 02:00\"" + shape},
      {"is of Last at Sunday is October 03:00 02:00 of",
       "\"is of Last at Sunday is October 03:00 02:00 of\"" + shape},
      {"Last Sunday at March of 02:00 is 03:00", "\"at\" stands where \"of\" belongs"},
      {"Last Sunday of March is 02:00 at 03:00", "\"is\" stands where \"at\" belongs"},
      {"Last Sunday of March at 02:00 at 03:00", "\"at\" stands where \"is\" belongs"},
  };
  for (const auto& [text, problem] : shapes) {
    try {
      ParseDstRule(text, Setting::Rule2);
      ADD_FAILURE() << text << ": accepted";
    } catch (const SettingsError& e) {
      // No name is passed to the parser, so "--dst2" comes from Setting::Rule2.
      EXPECT_EQ(std::string(e.what()),
                "--dst2: " + problem + " (for example \"Last Sunday of March at 02:00 is 03:00\")");
    }
  }
}

// A swap of neighbours is one edit, not two; a letter is not swapped twice.
TEST(EditDistance, CountsTheSlipsOfTyping) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t edits;
  };
  // "latitdue" is one swap and "lattitude" one letter too many. "ca" to "abc" takes 3: swapping to
  // "ac" and then putting "b" between would make 2, but that edits a swapped pair again, which is
  // not allowed.
  const Case cases[] = {{"", "zone", 4},
                        {"zone", "zone", 0},
                        {"latitude", "latitdue", 1},
                        {"lattitude", "latitude", 1},
                        {"kitten", "sitting", 3},
                        {"ca", "abc", 3}};
  for (const Case& c : cases) {
    // Checked both ways round, since a letter added in one direction is a letter removed in the
    // other.
    EXPECT_EQ(EditDistance(c.a, c.b), c.edits) << c.a << " " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.edits) << c.b << " " << c.a;
  }
}

}  // namespace
}  // namespace tavren
