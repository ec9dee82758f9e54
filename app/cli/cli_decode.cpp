/*
 * Turns a decoded data file into a report, either as aligned text or as JSON, and registers the
 * command that prints it. The command's callback reads the bytes, decodes them and hands one
 * DecodedDataFile to DecodedText or DecodedJson, which walk the blocks in the same order: start,
 * sun, daylight saving, signs, Moon. Both forms draw on the same small converters from day numbers
 * and minutes to dates and clock times, so a change there shows in both. The sun, daylight-saving
 * and sign blocks may be absent, while the start and Moon parts are reported for every file.
 */
#include "app/cli/cli_decode.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "app/cli/cli_commands.h"
#include "app/settings_text.h"
#include "calendar/roman.h"
#include "datafile/meanings.h"
#include "datafile/read_file.h"
#include "datafile/settings.h"

namespace tavren {

namespace {

using namespace std::chrono;
using Json = nlohmann::ordered_json;

// The sun block's eleven time columns, darkest morning event to darkest evening one.
constexpr std::array<std::string_view, SunFirstRowFields> SunColumns = {
    "dawn-18", "dawn-15", "dawn-12", "dawn-6",  "sunrise", "midpoint",
    "sunset",  "dusk-6",  "dusk-12", "dusk-15", "dusk-18"};

// The date goes through sys_days to get its weekday, and c_encoding numbers that from 0 for Sunday
// to 6 for Saturday. The qualified call names the outer function, not this overload.
std::string WeekdayName(year_month_day date) {
  return tavren::WeekdayName(static_cast<Int16>(weekday{sys_days{date}}.c_encoding()), English);
}

// Minutes as hh:mm, counted on past 24 hours and below 0 as the file counts them.
std::string MinutesText(int minutes) { return ClockText(minutes / 60, minutes % 60); }

// The zone as an offset from UT: "+01:00", "-05:00".
std::string OffsetText(int minutes) { return (minutes < 0 ? "" : "+") + MinutesText(minutes); }

std::string HourText(int hour) { return ClockText(hour, 0); }

// Gives day and month without a year, since the same base day serves every year of the table. A
// number that MarchYearDay can't place yields words instead of a date. The casts pass through
// unsigned because chrono's day and month convert to nothing else.
std::string MarchDayText(int day) {
  const auto date = MarchYearDay(day);
  if (!date) return "outside the March year";
  return std::to_string(static_cast<unsigned>(date->day())) + " " +
         MonthName(static_cast<Int16>(static_cast<unsigned>(date->month())), English);
}

// A Moon time on its line's date: the clock reading and the day it falls on.
std::string MoonTimeText(int minutes) {
  // Day 0 is only a filler: Minute and DaysMoved are read here and the resulting date is ignored.
  // For example, 1470 minutes is 24:30, so it reads "00:30 (next day)".
  const LocalMoment m = MomentOf(0, minutes);
  const std::string clock = MinutesText(m.Minute);
  switch (m.DaysMoved) {
    case 0:
      return clock;
    case 1:
      return clock + " (next day)";
    case -1:
      return clock + " (day before)";
    // Two days or more either way. The word carries the direction, so the number loses its sign:
    // -2 gives "(2 days earlier)".
    default:
      return clock + " (" + std::to_string(std::abs(m.DaysMoved)) + " days " +
             (m.DaysMoved > 0 ? "later)" : "earlier)");
  }
}

// Date and minute come from the same LocalMoment, so a time that ran past midnight already stands
// under its new date and needs no remark.
std::string MomentText(const LocalMoment& m) {
  return IsoDate(m.Date) + " " + MinutesText(m.Minute);
}

// The raw figure counts hundredths: 40 gives "0.40". Dividing by 100.0 avoids integer division,
// and the fixed format keeps the trailing zero.
std::string Sine(int raw) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << raw / 100.0;
  return text.str();
}

// A field of the start line: its name, its label in the text, its raw value
// and its meaning, as text and as JSON under `Key`.
struct StartField {
  std::string_view Name;
  std::string_view Label;
  int Raw;
  // Left empty when the raw number has no other reading; the text form then prints the number
  // alone.
  std::string Meaning;
  std::string_view Key;
  // Kept apart from Meaning because its type may differ: a sine figure is the text "0.40" but the
  // JSON number 0.4.
  Json Value;
};

// The one table behind both StartText and the "Start" object of DecodedJson. Its order is the
// order of the output in both, and a field added here appears in both.
std::vector<StartField> StartFields(const StartLine& s) {
  const auto date = [](std::string_view name, std::string_view label, int raw) {
    const std::string text = IsoDate(DateOfDay(raw));
    return StartField{name, label, raw, text, "date", text};
  };
  const auto clock = [](std::string_view name, std::string_view label, int raw) {
    return StartField{name, label, raw, MinutesText(raw), "time", MinutesText(raw)};
  };
  const auto sine = [](std::string_view name, std::string_view label, int raw) {
    return StartField{name, label, raw, Sine(raw), "value", raw / 100.0};
  };
  return {
      date("StartDay", "first day", s.StartDay),
      date("EndDay", "last day", s.EndDay),
      date("StartDayAgain", "first day again", s.StartDayAgain),
      {"ZoneMinutes", "zone", s.ZoneMinutes, OffsetText(s.ZoneMinutes), "offset",
       OffsetText(s.ZoneMinutes)},
      clock("DecemberSunrise", "December sunrise", s.DecemberSunrise),
      clock("DecemberSunset", "December sunset", s.DecemberSunset),
      clock("JuneSunrise", "June sunrise", s.JuneSunrise),
      clock("JuneSunset", "June sunset", s.JuneSunset),
      sine("JuneSine", "June sine figure", s.JuneSine),
      sine("DecemberSine", "December sine figure", s.DecemberSine),
      {"Scale", "scale figure", s.Scale, "", "value", s.Scale},
  };
}

// Fills with blanks up to `width`, on the left when `right` is set, which aligns the text to the
// right. Longer text comes back whole, never cut. The comparison comes before the subtraction
// because sizes are unsigned: 9 - 12 would wrap to a huge count.
std::string Padded(std::string_view text, std::size_t width, bool right = false) {
  const std::string pad(text.size() < width ? width - text.size() : 0, ' ');
  return right ? pad + std::string(text) : std::string(text) + pad;
}

void StartText(std::ostream& out, const StartLine& start) {
  out << "Start block\n";
  for (const StartField& f : StartFields(start)) {
    // The longest label, "December sine figure", has 20 letters, so 21 leaves one blank before the
    // number column.
    out << "  " << Padded(f.Label, 21) << Padded(std::to_string(f.Raw), 6, true)
        << (f.Meaning.empty() ? "" : "  " + f.Meaning) << "\n";
  }
}

// Relies on breaks and sun.Rows running in parallel, one break for each row, and on there being at
// least one break, since front() and back() are read unchecked.
void SunText(std::ostream& out, const SegmentTable& sun) {
  const std::vector<SunBreak> breaks = SunBreaks(sun);
  out << "\nSun block: " << sun.SegmentCount << (sun.SegmentCount == 1 ? " piece" : " pieces")
      << ", the times at each break (local standard time; dawn-N and dusk-N: the Sun N degrees "
         "below the horizon)\n"
      << "  Reference-year dates " << IsoDate(DateOfDay(breaks.front().DayNumber)) << " to "
      << IsoDate(DateOfDay(breaks.back().DayNumber))
      << ": every file's sun block covers this one year, whatever its range; the reader takes "
         "any year's day from it\n";
  // The widths 11, 5 and 9 must match those of the rows below, or the headings drift off their
  // columns. An ISO date takes 10 characters, so 11 leaves a blank.
  out << "  " << Padded("ref. date", 11) << Padded("days", 5, true);
  for (const std::string_view name : SunColumns) out << Padded(name, 9, true);
  out << "\n";
  for (std::size_t r = 0; r < breaks.size(); ++r) {
    // Row 0 is the starting point and closes no piece, so its day count stays blank. In later rows
    // column 0 is the length of the piece that ends at this break.
    out << "  " << Padded(IsoDate(DateOfDay(breaks[r].DayNumber)), 11)
        << Padded(r == 0 ? "" : std::to_string(sun.Rows[r][0]), 5, true);
    for (const int minutes : breaks[r].Minutes) out << Padded(MinutesText(minutes), 9, true);
    out << "\n";
  }
}

void DstText(std::ostream& out, const std::array<DstLine, DstRuleCount>& rules) {
  for (std::size_t r = 0; r < rules.size(); ++r) {
    const DstLine& rule = rules[r];
    out << "\nDaylight-saving rule " << r + 1 << ": base day " << rule.BaseDay << " ("
        << MarchDayText(rule.BaseDay) << "); at " << HourText(rule.AtHour) << " the clock shows "
        << HourText(rule.NewHour) << "\n";
    // Both ends are included, so a rule prints one line for each year of the table.
    for (int y = FirstTableYear; y <= LastTableYear; ++y) {
      const year_month_day date = DstChangeDate(rule, y);
      out << "  " << y << "  " << IsoDate(date) << "  " << Padded(WeekdayName(date), 9) << "  "
          << HourText(rule.AtHour) << " -> " << HourText(rule.NewHour) << "\n";
    }
  }
}

// The position in the arrays carries the meaning: the outer index counts years from
// FirstTableYear, and entry k belongs to longitude k * SignLongitudeStep, starting at 0 degrees.
void SignsText(std::ostream& out, const std::array<SignYear, TableYears>& years) {
  out << "\nSign block: the Sun's ecliptic longitude reaching each multiple of "
      << SignLongitudeStep << " degrees (local standard time)\n"
      << "  Reference years " << FirstTableYear << " to " << LastTableYear
      << ": every file's sign block covers them, whatever its range\n";
  for (int y = 0; y < TableYears; ++y) {
    for (int k = 0; k < SignsPerYear; ++k) {
      const SignMoment& m = years[y][k];
      out << "  " << FirstTableYear + y << "  "
          << Padded(std::to_string(k * SignLongitudeStep), 3, true) << "  "
          << MomentText(MomentOf(m.Day, m.Minutes)) << "\n";
    }
  }
}

// Takes the whole file because the daily lines are dated from the start block. The day count is
// printed as the file states it, while the number of days comes from the lines actually held.
void MoonText(std::ostream& out, const DecodedDataFile& file) {
  out << "\nMoon block: day count " << file.MoonCount << ", ";
  // Leaving here keeps a file without daily lines from announcing a first date that no line has.
  if (file.Moon.empty()) {
    out << "no daily lines\n";
    return;
  }
  out << file.Moon.size() << (file.Moon.size() == 1 ? " day" : " days") << " from "
      << IsoDate(DateOfDay(file.Start.StartDay)) << " (local standard time)\n";
  for (std::size_t i = 0; i < file.Moon.size(); ++i) {
    // A line's date follows from its position alone: line i belongs to StartDay + i.
    const int day = file.Start.StartDay + static_cast<int>(i);
    // A remark such as "23:10 (day before)" takes 18 characters, so 20 keeps the "set" column
    // straight for times up to a day off.
    out << "  " << IsoDate(DateOfDay(day)) << "  rise "
        << Padded(MoonTimeText(file.Moon[i].Rise), 20) << "set " << MoonTimeText(file.Moon[i].Set)
        << "\n";
  }
}

// Pairs a raw number with its reading. The ordered JSON type keeps insertion order, so "raw" comes
// first.
Json Field(int raw, std::string_view key, const std::string& meaning) {
  Json j;
  j["raw"] = raw;
  j[std::string(key)] = meaning;
  return j;
}

// Gives the starting row as "First", with its eleven times, and every later row as a piece: its
// length, the change in each column and the times reached at its end. Row r pairs with breaks[r],
// as in SunText.
Json SunJson(const SegmentTable& sun) {
  const std::vector<SunBreak> breaks = SunBreaks(sun);
  const auto times = [](const SunBreak& b) {
    Json t;
    for (int j = 0; j < SunFirstRowFields; ++j)
      t[std::string(SunColumns[j])] = MinutesText(b.Minutes[j]);
    return t;
  };
  Json j;
  j["SegmentCount"] = sun.SegmentCount;
  // The one year every file's sun block covers, whatever the file's range.
  j["ReferenceYear"] = {{"from", IsoDate(DateOfDay(breaks.front().DayNumber))},
                        {"to", IsoDate(DateOfDay(breaks.back().DayNumber))}};
  Json first;
  // Column 0 of the first row is skipped because it holds no time; the text form leaves it blank
  // too.
  first["raw"] = Json(std::vector<int>(sun.Rows[0].begin() + 1, sun.Rows[0].end()));
  first["date"] = IsoDate(DateOfDay(breaks[0].DayNumber));
  first["times"] = times(breaks[0]);
  j["First"] = first;
  Json pieces = Json::array();
  for (std::size_t r = 1; r < sun.Rows.size(); ++r) {
    Json p;
    // The whole row, day count included, so raw[0] equals "days".
    p["raw"] = Json(std::vector<int>(sun.Rows[r].begin(), sun.Rows[r].end()));
    p["days"] = sun.Rows[r][0];
    Json changes;
    // Column 0 holds the days, so the change in column c belongs to the name at c - 1: column 1 is
    // "dawn-18".
    for (int c = 1; c < SunTableColumns; ++c)
      changes[std::string(SunColumns[c - 1])] = sun.Rows[r][c];
    p["changes"] = changes;
    p["endDate"] = IsoDate(DateOfDay(breaks[r].DayNumber));
    p["endTimes"] = times(breaks[r]);
    pieces.push_back(p);
  }
  j["Pieces"] = pieces;
  return j;
}

Json DstJson(const std::array<DstLine, DstRuleCount>& rules) {
  Json all = Json::array();
  for (const DstLine& rule : rules) {
    Json j;
    j["BaseDay"] = Field(rule.BaseDay, "date", MarchDayText(rule.BaseDay));
    j["AtHour"] = Field(rule.AtHour, "time", HourText(rule.AtHour));
    j["NewHour"] = Field(rule.NewHour, "time", HourText(rule.NewHour));
    Json years = Json::array();
    for (int y = FirstTableYear; y <= LastTableYear; ++y) {
      const year_month_day date = DstChangeDate(rule, y);
      Json e;
      e["year"] = y;
      // Offsets start at the first table year, so that year reads index 0.
      e["Offset"] = rule.Offsets[y - FirstTableYear];
      e["date"] = IsoDate(date);
      e["weekday"] = WeekdayName(date);
      years.push_back(e);
    }
    j["Years"] = years;
    all.push_back(j);
  }
  return all;
}

// Gives each moment twice: Day and Minutes as the file holds them, then "local" with any overflow
// carried into the date. Minutes of 1470 show as "24:30" under "Minutes" but as 00:30 of the
// following date under "local".
Json SignsJson(const std::array<SignYear, TableYears>& signs) {
  Json all = Json::array();
  for (int y = 0; y < TableYears; ++y) {
    Json entries = Json::array();
    for (int k = 0; k < SignsPerYear; ++k) {
      const SignMoment& m = signs[y][k];
      const LocalMoment local = MomentOf(m.Day, m.Minutes);
      Json e;
      e["longitude"] = k * SignLongitudeStep;
      e["Day"] = Field(m.Day, "date", IsoDate(DateOfDay(m.Day)));
      e["Minutes"] = Field(m.Minutes, "time", MinutesText(m.Minutes));
      e["local"] = MomentText(local);
      entries.push_back(e);
    }
    Json year;
    year["year"] = FirstTableYear + y;
    year["entries"] = entries;
    all.push_back(year);
  }
  return all;
}

// The JSON counterpart of MoonTimeText: 1470 gives the time "00:30" with daysMoved 1, so a program
// must add daysMoved to the line's date.
Json MoonTimeJson(int raw) {
  const LocalMoment m = MomentOf(0, raw);
  Json j;
  j["raw"] = raw;
  j["time"] = MinutesText(m.Minute);
  j["daysMoved"] = m.DaysMoved;  // +1: the next day's, -1: the day before's
  return j;
}

}  // namespace

std::string DecodedText(const DecodedDataFile& file) {
  std::ostringstream out;
  StartText(out, file.Start);
  // An absent block is passed over without a heading here, whereas DecodedJson keeps its key with
  // null.
  if (file.Sun) SunText(out, *file.Sun);
  if (file.Dst) DstText(out, *file.Dst);
  if (file.Signs) SignsText(out, *file.Signs);
  MoonText(out, file);
  return out.str();
}

Json DecodedJson(const DecodedDataFile& file) {
  Json j;
  Json start;
  for (const StartField& f : StartFields(file.Start)) {
    Json field;
    field["raw"] = f.Raw;
    field[std::string(f.Key)] = f.Value;
    start[std::string(f.Name)] = field;
  }
  j["Start"] = start;
  // The key is written even when the block is absent, so a reader can rely on it. Json(nullptr) is
  // JSON's null and gives both branches the same type.
  j["Sun"] = file.Sun ? SunJson(*file.Sun) : Json(nullptr);
  j["Dst"] = file.Dst ? DstJson(*file.Dst) : Json(nullptr);
  j["Signs"] = file.Signs ? SignsJson(*file.Signs) : Json(nullptr);
  Json count;
  count["raw"] = file.MoonCount;
  // Counted from the lines held, so it can be 0 beside a raw count that is not.
  count["lines"] = file.Moon.size();
  j["MoonCount"] = count;
  Json days = Json::array();
  for (std::size_t i = 0; i < file.Moon.size(); ++i) {
    Json d;
    d["date"] = IsoDate(DateOfDay(file.Start.StartDay + static_cast<int>(i)));
    d["Rise"] = MoonTimeJson(file.Moon[i].Rise);
    d["Set"] = MoonTimeJson(file.Moon[i].Set);
    days.push_back(d);
  }
  j["Moon"] = days;
  return j;
}

void AddDecodeCommand(CLI::App& app, const CliStreams& streams) {
  struct Options {
    std::string File;
    bool Json = false;
  };
  // The parser writes into these fields and the callback reads them after this function has
  // returned, so the callback's shared pointer keeps them alive.
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "decode", "Check a data file and print its blocks as dates and times (or as JSON)");
  cmd->add_option("FILE", options->File, "The data file to read")->required();
  cmd->add_flag("--json", options->Json, "Print JSON: every field's raw value beside its meaning");
  cmd->footer(Examples({"tavren-cli decode ZAstro1.txt", "tavren-cli decode ZAstro1.txt --json"}));
  cmd->callback([options, streams] {
    // Stands outside the try block, so a failure to read passes on as it was thrown; only decoding
    // errors get the file's path put in front.
    const std::string bytes = ReadDataFile(options->File);
    DecodedDataFile file;
    try {
      file = DecodeDataFile(bytes);
    } catch (const DecodeError& e) {
      throw ReportedFailure(options->File + ":" + e.what());
    }
    if (options->Json) {
      // The whole document is built before printing; 2 is the indent for each level.
      streams.out << DecodedJson(file).dump(2) << "\n";
    } else {
      streams.out << DecodedText(file);
    }
  });
}

}  // namespace tavren
