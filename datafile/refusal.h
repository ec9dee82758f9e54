// A refused setting as a value: which setting, which part of it, why, and the
// text or numbers involved. Each front end words it in its own language and
// finds the field to mark from it; RefusalProblem gives the command line's
// English words.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/numbers.h"
#include "datafile/quote.h"

namespace tavren {

// The settings a user gives, as the run's record holds them.
enum class Setting : Int16 {
  Latitude,
  Longitude,
  Zone,  // whole hours east of UT
  StartDate,
  EndDate,
  Rule1,  // the upper daylight-saving rule
  Rule2,  // the lower one
  Method,
  Tz,     // a zone of the tz database, which fills the zone and the rules
  City,   // a principal city, which fills the place and the zone too
  Other,  // one of a single command's own (a year, a body, a moment)
};

// Where in a setting: a coordinate's degrees or minutes (the window's two
// boxes), or one of a rule's five lists.
enum class SettingPart : Int16 {
  Whole,
  Degrees,
  Minutes,
  Occurrence,
  Weekday,
  Month,
  Hour,     // the hour at which the clock is changed
  NewHour,  // the hour it shows after the change
};

enum class Reason : Int16 {
  NotANumber,        // Text
  NotWhole,          // Text: a fraction or an exponent
  OutsideInt16,      // Text; Low..High the 16-bit range
  Negative,          // Text: a negative number where a letter gives the sign
  MinutesBeyond59,   // Value the minutes
  AngleBeyondLimit,  // Value the arc-minutes, High the limit in degrees; or Text
  NotAHemisphere,    // Text the letter
  SignAndLetter,     // Text; Value -1 for a minus, +1 for a plus
  NotAnAngle,        // Text: neither degrees, minutes and a letter nor decimal degrees
  ZoneOutsideWorld,  // Value the hours, Low..High the world's zones
  NotADate,          // Text
  NotACalendarDay,   // Text; or Date, which is not a day of the calendar
  DateOutsideFile,   // Date; Low..High the day numbers the file holds
  MoonRangeTooLong,  // Date to Until, Value days, High the most the Moon block holds
  NotARule,          // Text: not a sentence of eight words
  WordOutOfPlace,    // Text the word; Value its position (2 "of", 4 "at", 6 "is")
  NotAnItem,         // Text the word, Part the list it is not an item of
  OutsideList,       // Value the rule's value, Low..High its list, Part the list
  NotAMethod,        // Text
  Described,         // Text holds the English words of a refusal found elsewhere
};

struct Refusal {
  Setting Field = Setting::Other;
  SettingPart Part = SettingPart::Whole;
  Reason Why = Reason::Described;
  std::string Text;  // what the user gave, as given, when a text is refused
  int Value = 0, Low = 0, High = 0;
  std::chrono::year_month_day Date{}, Until{};

  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// The command line's English words for the problem, without the setting's
// name: "minutes run from 0 to 59, not 60", "\"4x\" is not a number". The
// user's text is quoted safe to print, at most `quoteLimit` characters of it.
std::string RefusalProblem(const Refusal& refusal, std::size_t quoteLimit = QuoteLimit);

// The English message "name: problem", the name given as the front end calls
// the setting ("--latitude", "Latitude"); a refused number of a coordinate's
// degrees or minutes names that part after it ("--latitude degrees").
std::string RefusalMessage(const Refusal& refusal, std::string_view name,
                           std::size_t quoteLimit = QuoteLimit);

// The enumerators' own names ("Latitude", "Minutes", "NotWhole"), as keys for
// a front end's table of texts.
std::string_view KeyOf(Setting setting);
std::string_view KeyOf(SettingPart part);
std::string_view KeyOf(Reason reason);

// The record's own name of a setting, as the run's checks name it when no
// front end has: "Place.Latitude", "ZoneHours", "DstRules[1].Month".
std::string RecordFieldName(Setting setting, SettingPart part);

// A setting that a run refuses. what() is the English message; Refused() the
// value that a front end words in its own language.
class SettingsError : public std::invalid_argument {
 public:
  // what() is RefusalMessage(refusal, name).
  SettingsError(Refusal refusal, std::string_view name);
  // Named by the record's field.
  explicit SettingsError(Refusal refusal);
  // A refusal that a single command words itself ("YEAR: 1800 is outside the
  // years served"): Setting::Other, Reason::Described.
  explicit SettingsError(const std::string& message);

  const Refusal& Refused() const { return refusal_; }

 private:
  Refusal refusal_;
};

}  // namespace tavren
