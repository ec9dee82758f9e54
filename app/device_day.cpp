/*
 * Reads one date of a data file through the device reader and turns it into table rows, status
 * lines and headings. ShowDay gathers everything into a ShownDay: the reader's statuses and its
 * noon clock and sign, then the sun rows and the two Moon rows, with exact times beside them when
 * a source is given. The functions ending in Words phrase that result as translatable Text, and
 * their string counterparts render the same Text through InEnglish, so a wording is changed in one
 * place. Times stay in standard minutes from 0h of the date until a row is written, where the
 * clock's offset is added.
 */
#include "app/device_day.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "astronom/riseset.h"
#include "calendar/roman.h"
#include "datafile/sun_columns.h"

namespace tavren {

using namespace std::chrono;

namespace {

constexpr int SignMinute = 12 * 60;  // the sign and the header's clock state are read at noon

// The order is that of the reader's minutes array, and SunKeys below runs parallel to it. ShowDay
// indexes all three with the same j, so an entry moved in one of them would label another event's
// time.
constexpr std::array<TextEntry, TAVREN_SUN_TIMES> SunNames = {
    TAVREN_TEXT("Device", "dawn -18°"), TAVREN_TEXT("Device", "dawn -15°"),
    TAVREN_TEXT("Device", "dawn -12°"), TAVREN_TEXT("Device", "dawn -6°"),
    TAVREN_TEXT("Device", "sunrise"),   TAVREN_TEXT("Device", "midpoint"),
    TAVREN_TEXT("Device", "sunset"),    TAVREN_TEXT("Device", "dusk -6°"),
    TAVREN_TEXT("Device", "dusk -12°"), TAVREN_TEXT("Device", "dusk -15°"),
    TAVREN_TEXT("Device", "dusk -18°")};
constexpr std::array<std::string_view, TAVREN_SUN_TIMES> SunKeys = {
    "dawn-18", "dawn-15", "dawn-12", "dawn-6",  "sunrise", "midpoint",
    "sunset",  "dusk-6",  "dusk-12", "dusk-15", "dusk-18"};

// The clock's offset from standard time at a standard minute of the date: 0
// where the file has no daylight-saving answer.
int ClockOffset(const tavren_file& file, year_month_day date, int minute) {
  // The minute may lie outside the date, as a moonrise on the next day does, so it is first split
  // into a day shift and a minute of that day. Minute 1450 asks about 00:10 of the day after, and
  // -50 about 23:10 of the day before.
  tavren_dst dst;
  const DaysAndMinute split = SplitDays(minute);
  const tavren_date on = ReaderDate(year_month_day{sys_days{date} + days{split.Days}});
  return tavren_dst_at(&file, on, split.Minute, &dst) == TAVREN_OK ? dst.offset_minutes : 0;
}

// Rounds to tenths before choosing the sign, so that the sign fits the digits printed: 0.25 gives
// "+0.3". A difference of -0.04 rounds to negative zero, which the second test replaces with plain
// 0.0 to keep "-0.0" out of the table.
std::string Difference(double minutes) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  const double rounded = std::round(minutes * 10) / 10;
  s << (rounded > 0 ? "+" : "") << (rounded == 0 ? 0.0 : rounded);
  return s.str();
}

// "+1 h", or "+90 min" for an offset that is not whole hours.
Text OffsetWords(int minutes) {
  return minutes % 60 == 0 ? Say(TAVREN_TEXT("Device", "+%1 h"), {minutes / 60})
                           : Say(TAVREN_TEXT("Device", "+%1 min"), {minutes});
}

// A sign is shown with the longitude where it begins, 30 degrees for each: sign 9 gives "9
// (270°)".
std::string SignText(int sign) {
  return std::to_string(sign) + " (" + std::to_string(30 * sign) + "°)";
}

}  // namespace

tavren_date ReaderDate(year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

year_month_day DateOf(const tavren_date& d) {
  return year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)};
}

// Takes a minute within one day: 324 gives hour 5 and minute 24. A time that may fall on a
// neighbouring day goes through ClockOfDay, which splits the day off first.
std::string Clock(int minute) { return ClockText(minute / 60, minute % 60); }

std::string MomentText(const tavren_moment& m) {
  return IsoDate(DateOf(m.date)) + " " + Clock(m.minute);
}

int ExactMinute(double exact) { return static_cast<int>(RoundHalfEven(exact)); }

// Both end days count, so first day 100 and last day 464 give 365. A last day before the first
// would give zero or less and is raised to 1; the upper bound of 1096 is three years with one leap
// day.
int PictureDayCount(const tavren_file& file) {
  const int range = file.start[TAVREN_START_LAST_DAY] - file.start[TAVREN_START_FIRST_DAY] + 1;
  return std::clamp(range, 1, 1096);
}

ShownDay ShowDay(const tavren_file& file, year_month_day date,
                 const std::optional<ShownPlace>& place, tavren_line_hint& moonHint) {
  // The source is built for this one date and lives until the call below returns, which is as long
  // as the raw pointer is used. For a range of dates, one source passed to the other overload
  // saves building it anew for each day.
  const std::unique_ptr<DaySource> exact =
      place ? ViewDaySource(GenerationMethod::Reference, *place, date, date) : nullptr;
  return ShowDay(file, date, exact.get(), moonHint);
}

ShownDay ShowDay(const tavren_file& file, year_month_day date, const DaySource* exact,
                 tavren_line_hint& moonHint) {
  ShownDay day;
  day.Date = date;
  const tavren_date d = ReaderDate(date);
  // Statuses are stored rather than thrown, so a file lacking one block still shows the others.
  // DstAtNoon and SignAtNoon are to be read only after their status has been found to be
  // TAVREN_OK.
  day.Dst = tavren_dst_at(&file, d, SignMinute, &day.DstAtNoon);
  day.Sign = tavren_sign_at(&file, d, SignMinute, &day.SignAtNoon);

  std::optional<DayEvents> sunEvents;
  std::optional<MoonRiseSet> moonExact;
  if (exact) {
    sunEvents = exact->Sun(date);
    moonExact = MoonLineOf(*exact, date);
  }

  tavren_sun sun;
  day.Sun = tavren_sun_times(&file, d, &sun);
  // A row is added for each event even when the reader has no sun times; its Device then stays
  // empty and is written as a dash. The table so keeps its shape, and the exact times can stand
  // alone.
  for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
    ShownTime t;
    t.Name = SunNames[j];
    t.Key = SunKeys[j];
    if (day.Sun == TAVREN_OK) {
      t.Device = sun.minutes[j];
      t.ClockOffset = ClockOffset(file, date, *t.Device);
      if (sun.after_last) t.Note = TAVREN_TEXT("Device", "after the last piece");
    }
    if (sunEvents) {
      // Sun columns are numbered one higher than the reader's array: sunrise, at j = 4, is column
      // 5.
      const SunColumnTime e = SunColumnOf(*sunEvents, j + 1);
      if (e.Outcome == RiseSetOutcome::Settled) {
        // Hours become minutes but stay unrounded, so that the difference column can show tenths:
        // 5.51 h is 330.6 min.
        t.Exact = 60 * e.Hours;
      } else {
        t.ExactNote = e.Outcome == RiseSetOutcome::NotSettled
                          ? TAVREN_TEXT("Device", "did not settle")
                          : TAVREN_TEXT("Device", "no event");
      }
    }
    day.Times.push_back(std::move(t));
  }

  tavren_moon moon;
  // The hint is the caller's and is updated by the reader, so the same object should be handed on
  // from one date to the next.
  day.Moon = tavren_moon_times_from(&file, d, &moon, &moonHint);
  for (int k = 0; k < 2; ++k) {
    ShownTime t;
    t.Name = k == 0 ? TAVREN_TEXT("Device", "moonrise") : TAVREN_TEXT("Device", "moonset");
    // The key is the English source text itself, so rewording these two names also changes their
    // keys.
    t.Key = t.Name.Source;
    if (day.Moon == TAVREN_OK) {
      t.Device = k == 0 ? moon.rise : moon.set;
      t.ClockOffset = ClockOffset(file, date, *t.Device);
      const int moved = k == 0 ? moon.rise_day : moon.set_day;
      if (moved > 0) t.Note = TAVREN_TEXT("Device", "next day: no moonrise on the date");
      if (moved < 0) t.Note = TAVREN_TEXT("Device", "day before: no moonset on the date");
    }
    if (moonExact) t.Exact = 60 * (k == 0 ? moonExact->Rise : moonExact->Set).Time;
    day.Times.push_back(std::move(t));
  }
  // Found from the exact moment itself: the device may have no time to lend
  // its offset (no sun block, no Moon for the date).
  for (ShownTime& t : day.Times) {
    // Rounded first, so that the offset belongs to the minute the row prints: 119.7 is looked up
    // as minute 120, which is 02:00 and may already lie past a change of the clock.
    if (t.Exact) t.ExactClockOffset = ClockOffset(file, date, ExactMinute(*t.Exact));
  }
  return day;
}

// Minute 1450 gives "00:10 +1d" and -50 gives "23:10 -1d". The plus is written here, while a
// negative count brings its own minus from to_string.
std::string ClockOfDay(int minutes) {
  const DaysAndMinute split = SplitDays(minutes);
  const std::string clock = Clock(split.Minute);
  if (split.Days == 0) return clock;
  return clock + (split.Days > 0 ? " +" : " ") + std::to_string(split.Days) + "d";
}

std::string DayTitle(const ShownDay& day) {
  return IsoDate(day.Date) + " " +
         WeekdayName(static_cast<Int16>(weekday{sys_days{day.Date}}.c_encoding()), English);
}

// The three cases are worded here so that they can be translated, and in English they must stay
// equal to what tavren_status_text says. Any other status falls through to that function's own
// text.
TextArgument ReaderStatusWords(tavren_status status) {
  // The statuses a data file of this program's own can meet when it is shown.
  switch (status) {
    case TAVREN_ERROR_ABSENT:
      return Say(TAVREN_TEXT("Device", "the file has no such block"));
    case TAVREN_ERROR_OUT_OF_RANGE:
      return Say(TAVREN_TEXT("Device", "the file holds nothing for that date"));
    case TAVREN_ERROR_VALUE:
      return Say(TAVREN_TEXT("Device", "a value the block cannot be read with"));
    default:
      return tavren_status_text(status);
  }
}

// Covers the two blocks that supply table rows. A failed clock or sign reading is told by
// ClockWords and SignWords in their own lines instead.
std::vector<Text> StatusWords(const ShownDay& day) {
  std::vector<Text> lines;
  if (day.Sun != TAVREN_OK)
    lines.push_back(Say(TAVREN_TEXT("Device", "sun: %1"), {ReaderStatusWords(day.Sun)}));
  if (day.Moon != TAVREN_OK)
    lines.push_back(Say(TAVREN_TEXT("Device", "Moon: %1"), {ReaderStatusWords(day.Moon)}));
  return lines;
}

std::vector<std::string> StatusLines(const ShownDay& day) {
  std::vector<std::string> lines;
  for (const Text& line : StatusWords(day)) lines.push_back(InEnglish(line));
  return lines;
}

Text ClockWords(const ShownDay& day) {
  if (day.Dst != TAVREN_OK) {
    return Say(TAVREN_TEXT("Device", "clock: standard time (daylight saving: %1)"),
               {ReaderStatusWords(day.Dst)});
  }
  if (day.DstAtNoon.in_force) {
    return Say(TAVREN_TEXT("Device", "clock at 12:00: summer time, standard time %1"),
               {OffsetWords(day.DstAtNoon.offset_minutes)});
  }
  return Say(TAVREN_TEXT("Device", "clock at 12:00: standard time"));
}

std::string ClockLine(const ShownDay& day) { return InEnglish(ClockWords(day)); }

Text SignWords(const ShownDay& day) {
  if (day.Sign != TAVREN_OK)
    return Say(TAVREN_TEXT("Device", "sign: %1"), {ReaderStatusWords(day.Sign)});
  return Say(TAVREN_TEXT("Device", "sign at 12:00: %1, next %2 at %3 standard time"),
             {SignText(day.SignAtNoon.sign), SignText(day.SignAtNoon.next_sign),
              MomentText(day.SignAtNoon.next)});
}

std::string SignLine(const ShownDay& day) { return InEnglish(SignWords(day)); }

// The note cell that ends each row has no heading, so the head is one cell shorter: two cells
// against three, or four against five with exact times.
std::vector<TextArgument> ShownHeadWords(bool exact) {
  std::vector<TextArgument> head = {"", Say(TAVREN_TEXT("Device", "device"))};
  if (exact) {
    head.push_back(Say(TAVREN_TEXT("Device", "exact")));
    head.push_back(Say(TAVREN_TEXT("Device", "min")));
  }
  return head;
}

std::vector<std::string> ShownHead(bool exact) {
  std::vector<std::string> head;
  for (const TextArgument& cell : ShownHeadWords(exact))
    head.push_back(cell.Nested.empty() ? cell.Words : InEnglish(cell.Nested.front()));
  return head;
}

std::vector<TextArgument> ShownRowWords(const ShownTime& t, bool exact) {
  std::vector<TextArgument> row = {Say(t.Name)};
  row.push_back(t.Device ? ClockOfDay(*t.Device + t.ClockOffset) : "—");
  if (exact) {
    row.push_back(t.Exact ? ClockOfDay(ExactMinute(*t.Exact) + t.ExactClockOffset) : "—");
    // Both times are taken in standard time, without their offsets. Were the clock to change
    // between the two moments, clock times would show a difference too large by the whole change.
    // With 324 and 323.6 the cell is "+0.4"; if either is missing it is empty.
    row.push_back(t.Device && t.Exact ? Difference(*t.Device - *t.Exact) : "");
  }
  // An empty Source means no note. The exact time's note gets its prefix so that "no event" isn't
  // taken for the device's own answer.
  const bool note = !t.Note.Source.empty(), exactNote = !t.ExactNote.Source.empty();
  if (note && exactNote) {
    row.push_back(Say(TAVREN_TEXT("Device", "%1; exact: %2"), {Say(t.Note), Say(t.ExactNote)}));
  } else if (exactNote) {
    row.push_back(Say(TAVREN_TEXT("Device", "exact: %1"), {Say(t.ExactNote)}));
  } else if (note) {
    row.push_back(Say(t.Note));
  } else {
    row.push_back("");
  }
  return row;
}

std::vector<std::string> ShownRow(const ShownTime& t, bool exact) {
  std::vector<std::string> row;
  for (const TextArgument& cell : ShownRowWords(t, exact))
    row.push_back(cell.Nested.empty() ? cell.Words : InEnglish(cell.Nested.front()));
  return row;
}

}  // namespace tavren
