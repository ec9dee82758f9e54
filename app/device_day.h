// What the device shows for one date of a data file, read by the device
// reader itself, beside the exact times when the place is known: the rows of
// `tavren-cli show` and of the page's device view.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/day_sources.h"
#include "app/settings_text.h"
#include "app/text.h"
#include "reader/tavren_reader.h"

namespace tavren {

// One time of the day: what the device reads and, with a place, the exact one.
struct ShownTime {
  TextEntry Name;               // "dawn -18°"
  std::string Key;              // "dawn-18"
  std::optional<int> Device;    // minutes of standard time from 0h of the date
  int ClockOffset = 0;          // what the clock adds at that moment
  TextEntry Note;               // "next day: no moonrise on the date", or none
  std::optional<double> Exact;  // minutes of standard time, unrounded
  int ExactClockOffset = 0;     // what the clock adds at the exact moment
  TextEntry ExactNote;          // "no event", "did not settle", or none
};

struct ShownDay {
  std::chrono::year_month_day Date;
  tavren_status Sun = TAVREN_OK, Moon = TAVREN_OK, Dst = TAVREN_OK, Sign = TAVREN_OK;
  tavren_dst DstAtNoon{};
  tavren_sign SignAtNoon{};
  std::vector<ShownTime> Times;  // the eleven sun times, then moonrise and moonset
};

// The day's times from `file` and, with `exact`, the exact ones. `moonHint`
// carries the Moon line found for the date before, so that a long range reads
// the block once.
ShownDay ShowDay(const tavren_file& file, std::chrono::year_month_day date, const DaySource* exact,
                 tavren_line_hint& moonHint);

// The same with the reference method's exact times at `place`, when given.
ShownDay ShowDay(const tavren_file& file, std::chrono::year_month_day date,
                 const std::optional<ShownPlace>& place, tavren_line_hint& moonHint);

// "2025-07-03 Thursday".
std::string DayTitle(const ShownDay& day);

// "sun: ..." and "Moon: ..." for the blocks that hold nothing for the date.
std::vector<std::string> StatusLines(const ShownDay& day);

// "clock at 12:00: summer time, standard time +1 h", or why the file cannot say.
std::string ClockLine(const ShownDay& day);

// "sign at 12:00: 9 (270°), next 10 (300°) at 2025-01-19 21:00 standard time".
std::string SignLine(const ShownDay& day);

// The head of the day's table: "", "device" and with a place "exact", "min".
std::vector<std::string> ShownHead(bool exact);

// A row of the day's table: name, device time on the clock, and with a place
// the exact time and the difference in minutes, then the notes.
std::vector<std::string> ShownRow(const ShownTime& time, bool exact);

// The same in words of any language.
std::vector<Text> StatusWords(const ShownDay& day);
Text ClockWords(const ShownDay& day);
Text SignWords(const ShownDay& day);
std::vector<TextArgument> ShownHeadWords(bool exact);
std::vector<TextArgument> ShownRowWords(const ShownTime& time, bool exact);

// A status of the reader in words of any language; in English what
// tavren_status_text says.
TextArgument ReaderStatusWords(tavren_status status);

// hh:mm on the clock, the day carried into a note: "23:10 -1d".
std::string ClockOfDay(int minutes);

// "05:24" from minutes of a day.
std::string Clock(int minute);

// "2025-01-19 21:00".
std::string MomentText(const tavren_moment& moment);

// The reader's date and back.
tavren_date ReaderDate(std::chrono::year_month_day date);
std::chrono::year_month_day DateOf(const tavren_date& date);

// The exact moment rounded to the minute as the device's times are.
int ExactMinute(double exact);

// The days of a picture of `file`, from its first day on: the file's own,
// at least one and at most three years' worth, which stay readable at 1200
// pixels.
int PictureDayCount(const tavren_file& file);

}  // namespace tavren
