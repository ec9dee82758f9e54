// tavren-cli show: what the device reader finds in a data file for each date,
// read by the reader library itself, beside the exact times when the place is
// given.
#include "app/cli/cli_show.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/cli/cli_commands.h"
#include "app/cli/report.h"
#include "app/settings_text.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "calendar/roman.h"
#include "datafile/decode.h"
#include "datafile/segments.h"

namespace tavren {

namespace {

using namespace std::chrono;

constexpr int MaxShownDays = 32768;  // the dates of the longest range a file holds
constexpr int SignMinute = 12 * 60;  // the sign and the header's clock state are read at noon

constexpr std::array<std::string_view, TAVREN_SUN_TIMES> SunNames = {
    "dawn -18°", "dawn -15°", "dawn -12°", "dawn -6°",  "sunrise",  "midpoint",
    "sunset",    "dusk -6°",  "dusk -12°", "dusk -15°", "dusk -18°"};
constexpr std::array<std::string_view, TAVREN_SUN_TIMES> SunKeys = {
    "dawn-18", "dawn-15", "dawn-12", "dawn-6",  "sunrise", "midpoint",
    "sunset",  "dusk-6",  "dusk-12", "dusk-15", "dusk-18"};

tavren_date ReaderDate(year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

year_month_day DateOf(const tavren_date& d) {
  return year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)};
}

std::string Clock(int minute) { return ClockText(minute / 60, minute % 60); }

std::string MomentText(const tavren_moment& m) {
  return IsoDate(DateOf(m.date)) + " " + Clock(m.minute);
}

// The clock's offset from standard time at a standard minute of the date: 0
// where the file has no daylight-saving answer.
int ClockOffset(const tavren_file& file, year_month_day date, int minute) {
  tavren_dst dst;
  const DaysAndMinute split = SplitDays(minute);
  const tavren_date on = ReaderDate(year_month_day{sys_days{date} + days{split.Days}});
  return tavren_dst_at(&file, on, split.Minute, &dst) == TAVREN_OK ? dst.offset_minutes : 0;
}

int ExactMinute(double exact) { return static_cast<int>(RoundHalfEven(exact)); }

// One time of the day: what the device reads and, with a place, the exact one.
struct ShownTime {
  std::string Name, Key;
  std::optional<int> Device;    // minutes of standard time from 0h of the date
  int ClockOffset = 0;          // what the clock adds at that moment
  std::string Note;             // "next day", "day before", "no event"
  std::optional<double> Exact;  // minutes of standard time, unrounded
  int ExactClockOffset = 0;     // what the clock adds at the exact moment
  std::string ExactNote;
};

struct ShownDay {
  year_month_day Date;
  tavren_status Sun = TAVREN_OK, Moon = TAVREN_OK, Dst = TAVREN_OK, Sign = TAVREN_OK;
  tavren_dst DstAtNoon{};
  tavren_sign SignAtNoon{};
  std::vector<ShownTime> Times;
};

struct Place {
  PlaceAngle Latitude, Longitude;
  Int16 Zone = 0;
};

DayEvents EventsOf(const Place& p, DayNumber d, Body body) {
  const Observer o = MakeObserver(d, p.Latitude.Degrees, p.Latitude.Minutes, p.Longitude.Degrees,
                                  p.Longitude.Minutes);
  return ComputeDayEvents(d, body, o, p.Zone);
}

// The Moon's rise and set as the Moon block's writer takes them: a rise before
// the day from the next day, a set after it from the day before.
std::array<double, 2> ExactMoon(const Place& p, DayNumber noon) {
  const DayEvents today = EventsOf(p, noon, Moon);
  double rise = today.Events[0].Time, set = today.Events[1].Time;
  if (rise < 0) rise = EventsOf(p, noon + 1, Moon).Events[0].Time + 24;
  if (set > 24) set = EventsOf(p, noon - 1, Moon).Events[1].Time - 24;
  return {rise * 60, set * 60};
}

// `moonHint` carries the Moon line found for the date before, so that a long
// range reads the block once.
ShownDay ShowDay(const tavren_file& file, year_month_day date, const std::optional<Place>& place,
                 tavren_line_hint& moonHint) {
  ShownDay day;
  day.Date = date;
  const tavren_date d = ReaderDate(date);
  day.Dst = tavren_dst_at(&file, d, SignMinute, &day.DstAtNoon);
  day.Sign = tavren_sign_at(&file, d, SignMinute, &day.SignAtNoon);

  std::optional<DayEvents> sunEvents;
  std::optional<std::array<double, 2>> moonExact;
  const DayNumber noon = DayNumberAtNoon(static_cast<Int16>(d.day), static_cast<Int16>(d.month),
                                         CheckedInt16(d.year, "year of the date"));
  if (place) {
    sunEvents = EventsOf(*place, noon, Sun);
    moonExact = ExactMoon(*place, noon);
  }

  tavren_sun sun;
  day.Sun = tavren_sun_times(&file, d, &sun);
  for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
    ShownTime t;
    t.Name = SunNames[j];
    t.Key = SunKeys[j];
    if (day.Sun == TAVREN_OK) {
      t.Device = sun.minutes[j];
      t.ClockOffset = ClockOffset(file, date, *t.Device);
      if (sun.after_last) t.Note = "after the last piece";
    }
    if (sunEvents) {
      const int column = j + 1;
      if (column == MidpointColumn) {
        t.Exact = 30 * (sunEvents->Events[2].Time + sunEvents->Events[3].Time);
      } else {
        const RiseSetEvent& e = sunEvents->Events[EventOfColumn[column]];
        if (e.Outcome == RiseSetOutcome::Settled) {
          t.Exact = 60 * e.Time;
        } else {
          t.ExactNote = e.Outcome == RiseSetOutcome::NotSettled ? "did not settle" : "no event";
        }
      }
    }
    day.Times.push_back(std::move(t));
  }

  tavren_moon moon;
  day.Moon = tavren_moon_times_from(&file, d, &moon, &moonHint);
  for (int k = 0; k < 2; ++k) {
    ShownTime t;
    t.Name = t.Key = k == 0 ? "moonrise" : "moonset";
    if (day.Moon == TAVREN_OK) {
      t.Device = k == 0 ? moon.rise : moon.set;
      t.ClockOffset = ClockOffset(file, date, *t.Device);
      const int moved = k == 0 ? moon.rise_day : moon.set_day;
      if (moved > 0) t.Note = "next day: no moonrise on the date";
      if (moved < 0) t.Note = "day before: no moonset on the date";
    }
    if (moonExact) t.Exact = (*moonExact)[k];
    day.Times.push_back(std::move(t));
  }
  // Found from the exact moment itself: the device may have no time to lend
  // its offset (no sun block, no Moon for the date).
  for (ShownTime& t : day.Times) {
    if (t.Exact) t.ExactClockOffset = ClockOffset(file, date, ExactMinute(*t.Exact));
  }
  return day;
}

// hh:mm on the clock, the day carried into a note.
std::string ClockOfDay(int minutes) {
  const DaysAndMinute split = SplitDays(minutes);
  const std::string clock = Clock(split.Minute);
  if (split.Days == 0) return clock;
  return clock + (split.Days > 0 ? " +" : " ") + std::to_string(split.Days) + "d";
}

std::string Difference(double minutes) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  const double rounded = std::round(minutes * 10) / 10;
  s << (rounded > 0 ? "+" : "") << (rounded == 0 ? 0.0 : rounded);
  return s.str();
}

// "+1 h", or "+90 min" for an offset that is not whole hours.
std::string OffsetText(int minutes) {
  return "+" + (minutes % 60 == 0 ? std::to_string(minutes / 60) + " h"
                                  : std::to_string(minutes) + " min");
}

std::string SignText(int sign) {
  return std::to_string(sign) + " (" + std::to_string(30 * sign) + "°)";
}

std::string DayText(const ShownDay& day, bool exact) {
  std::ostringstream out;
  out << IsoDate(day.Date) << " "
      << WeekdayName(static_cast<Int16>(weekday{sys_days{day.Date}}.c_encoding()), English) << "\n";
  if (day.Dst == TAVREN_OK) {
    out << "  clock at 12:00: "
        << (day.DstAtNoon.in_force
                ? "summer time, standard time " + OffsetText(day.DstAtNoon.offset_minutes)
                : std::string("standard time"))
        << "\n";
  } else {
    out << "  clock: standard time (daylight saving: " << tavren_status_text(day.Dst) << ")\n";
  }
  if (day.Sign == TAVREN_OK) {
    out << "  sign at 12:00: " << SignText(day.SignAtNoon.sign) << ", next "
        << SignText(day.SignAtNoon.next_sign) << " at " << MomentText(day.SignAtNoon.next)
        << " standard time\n";
  } else {
    out << "  sign: " << tavren_status_text(day.Sign) << "\n";
  }
  std::vector<TextTable::Align> align = {TextTable::Align::Left, TextTable::Align::Right};
  std::vector<std::string> head = {"", "device"};
  if (exact) {
    align.insert(align.end(), {TextTable::Align::Right, TextTable::Align::Right});
    head.insert(head.end(), {"exact", "min"});
  }
  align.push_back(TextTable::Align::Left);
  TextTable table(align);
  table.AddRow(head);
  for (const ShownTime& t : day.Times) {
    std::vector<std::string> row = {t.Name};
    row.push_back(t.Device ? ClockOfDay(*t.Device + t.ClockOffset) : "—");
    if (exact) {
      row.push_back(t.Exact ? ClockOfDay(ExactMinute(*t.Exact) + t.ExactClockOffset) : "—");
      row.push_back(t.Device && t.Exact ? Difference(*t.Device - *t.Exact) : "");
    }
    std::string note = t.Note;
    if (!t.ExactNote.empty()) note += (note.empty() ? "exact: " : "; exact: ") + t.ExactNote;
    row.push_back(note);
    table.AddRow(std::move(row));
  }
  out << table.Text("  ");
  if (day.Sun != TAVREN_OK) out << "  sun: " << tavren_status_text(day.Sun) << "\n";
  if (day.Moon != TAVREN_OK) out << "  Moon: " << tavren_status_text(day.Moon) << "\n";
  return out.str();
}

// One object written as Json::dump(2) prints it, member by member, without
// building it: the longest range has a million members.
class JsonObject {
 public:
  JsonObject(std::string& out, int depth) : out_(out), depth_(depth) { out_ += '{'; }

  void Add(std::string_view key, int value) {
    Key(key);
    out_ += std::to_string(value);
  }
  void Add(std::string_view key, bool value) {
    Key(key);
    out_ += value ? "true" : "false";
  }
  void Add(std::string_view key, std::nullptr_t) {
    Key(key);
    out_ += "null";
  }
  // Strings and fractions in the library's own notation.
  void Add(std::string_view key, const Json& value) {
    Key(key);
    out_ += value.dump();
  }
  template <typename T>
  void Add(std::string_view key, const std::optional<T>& value) {
    if (value) return Add(key, Json(*value));
    Add(key, nullptr);
  }
  JsonObject Object(std::string_view key) {
    Key(key);
    return JsonObject(out_, depth_ + 1);
  }
  void Close() {
    if (members_) out_.append("\n").append(2 * depth_, ' ');
    out_ += '}';
  }

 private:
  // The keys are the program's own words, which need no escapes.
  void Key(std::string_view key) {
    out_.append(members_++ ? ",\n" : "\n").append(2 * depth_ + 2, ' ');
    out_.append("\"").append(key).append("\": ");
  }

  std::string& out_;
  const int depth_;
  int members_ = 0;
};

void AddStatus(JsonObject& object, std::string_view key, tavren_status status) {
  if (status == TAVREN_OK) return object.Add(key, nullptr);
  object.Add(key, Json(tavren_status_text(status)));
}

// A day of the "days" array, `depth` levels in.
void AppendDayJson(std::string& out, int depth, const ShownDay& day, bool exact) {
  JsonObject object(out, depth);
  object.Add("date", Json(IsoDate(day.Date)));
  JsonObject times = object.Object("times");
  for (const ShownTime& t : day.Times) {
    JsonObject time = times.Object(t.Key);
    time.Add("minutes", t.Device);
    if (t.Device) {
      time.Add("clock", Json(ClockOfDay(*t.Device + t.ClockOffset)));
    } else {
      time.Add("clock", nullptr);
    }
    if (!t.Note.empty()) time.Add("note", Json(t.Note));
    if (exact) {
      time.Add("exactMinutes", t.Exact);
      if (t.Device && t.Exact) {
        time.Add("difference", Json(*t.Device - *t.Exact));
      } else {
        time.Add("difference", nullptr);
      }
      if (!t.ExactNote.empty()) time.Add("exactNote", Json(t.ExactNote));
    }
    time.Close();
  }
  times.Close();
  AddStatus(object, "sunUnavailable", day.Sun);
  AddStatus(object, "moonUnavailable", day.Moon);
  JsonObject dst = object.Object("dstAtNoon");
  if (day.Dst == TAVREN_OK) {
    dst.Add("inForce", day.DstAtNoon.in_force);
    dst.Add("offsetMinutes", day.DstAtNoon.offset_minutes);
    dst.Add("clock", Json(ClockText(day.DstAtNoon.clock_hour, day.DstAtNoon.clock_minute)));
  } else {
    dst.Add("unavailable", Json(tavren_status_text(day.Dst)));
  }
  dst.Close();
  JsonObject sign = object.Object("signAtNoon");
  if (day.Sign == TAVREN_OK) {
    sign.Add("sign", day.SignAtNoon.sign);
    sign.Add("longitude", 30 * day.SignAtNoon.sign);
    sign.Add("nextSign", day.SignAtNoon.next_sign);
    sign.Add("next", Json(MomentText(day.SignAtNoon.next)));
  } else {
    sign.Add("unavailable", Json(tavren_status_text(day.Sign)));
  }
  sign.Close();
  object.Close();
}

struct ShowOptions {
  std::string File;
  std::optional<std::string> Date, From, To, Latitude, Longitude;
  bool Json = false;
};

}  // namespace

tavren_file ParseForReader(const std::string& path, const std::string& bytes) {
  tavren_file file;
  const tavren_status status = tavren_parse(bytes.data(), bytes.size(), &file);
  if (status == TAVREN_OK) return file;
  // The decoder, which accepts the same files, says what is wrong in words.
  try {
    DecodeDataFile(bytes);
  } catch (const DecodeError& e) {
    throw ReportedFailure(path + ":" + e.what());
  }
  throw ReportedFailure(path + ":" + std::to_string(file.error_line) + ": " +
                        tavren_status_text(status));
}

void AddShowCommand(CLI::App& app, const CliStreams& streams) {
  auto o = std::make_shared<ShowOptions>();
  CLI::App* cmd = app.add_subcommand(
      "show", "Print what the device reads from a data file for each date, beside the exact times");
  cmd->add_option("FILE", o->File, "The data file to read")->required();
  CLI::Option* date = cmd->add_option(
      "--date", o->Date, "One date, 2025-07-03 or 03-Jul-2025 (default: the file's range)");
  CLI::Option* from = cmd->add_option("--from", o->From, "The first date of a range");
  CLI::Option* to = cmd->add_option("--to", o->To, "The last date of a range");
  date->excludes(from)->excludes(to);
  from->needs(to);
  to->needs(from);
  CLI::Option* latitude = cmd->add_option(
      "--latitude", o->Latitude, "The file's place, degrees, minutes and N or S, for exact times");
  CLI::Option* longitude =
      cmd->add_option("--longitude", o->Longitude, "Degrees, minutes and E or W");
  latitude->needs(longitude);
  longitude->needs(latitude);
  cmd->add_flag("--json", o->Json, "Print JSON");
  cmd->callback([o, streams] {
    std::optional<Place> place;
    if (o->Latitude) {
      place = Place{ParsePlaceAngle(*o->Latitude, "--latitude", 'N', 'S'),
                    ParsePlaceAngle(*o->Longitude, "--longitude", 'E', 'W')};
    }
    std::optional<year_month_day> first, last;
    if (o->Date) first = last = ParseDate(*o->Date, "--date");
    if (o->From) {
      first = ParseDate(*o->From, "--from");
      last = ParseDate(*o->To, "--to");
      if (sys_days{*last} < sys_days{*first}) {
        throw UsageError("--to (" + IsoDate(*last) + ") lies before --from (" + IsoDate(*first) +
                         ")");
      }
    }
    const std::string bytes = ReadDataFile(o->File);
    const tavren_file file = ParseForReader(o->File, bytes);
    if (!first) {
      first = DateOfDay(file.start[TAVREN_START_FIRST_DAY]);
      last = DateOfDay(
          std::max(file.start[TAVREN_START_FIRST_DAY], file.start[TAVREN_START_LAST_DAY]));
    }
    const auto count = (sys_days{*last} - sys_days{*first}).count() + 1;
    if (count > MaxShownDays) {
      throw UsageError("the range holds " + std::to_string(count) + " days; at most " +
                       std::to_string(MaxShownDays) + " are shown");
    }
    for (const year_month_day d : {*first, *last}) {
      if (!tavren_date_valid(ReaderDate(d))) {
        throw UsageError("the date " + IsoDate(d) + " lies outside the years 1 to 9999");
      }
    }
    const int zoneMinutes = file.start[TAVREN_START_ZONE];
    if (place) {
      if (zoneMinutes % 60 != 0) {
        throw std::runtime_error(o->File + ": the zone of " + std::to_string(zoneMinutes) +
                                 " minutes is not whole hours, which the exact times need");
      }
      place->Zone = static_cast<Int16>(zoneMinutes / 60);
    }

    // Day by day to the output, so that the longest range needs no more
    // memory than one day.
    tavren_line_hint moonHint{};
    const auto eachDay = [&](const auto& write) {
      for (sys_days d = sys_days{*first}; d <= sys_days{*last} && streams.out; d += days{1}) {
        write(ShowDay(file, year_month_day{d}, place, moonHint), d == sys_days{*first});
      }
    };
    if (o->Json) {
      Json doc = {{"file", o->File}, {"zoneMinutes", zoneMinutes}};
      if (place) {
        doc["place"] = {{"latitudeDegrees", place->Latitude.Degrees},
                        {"latitudeMinutes", place->Latitude.Minutes},
                        {"longitudeDegrees", place->Longitude.Degrees},
                        {"longitudeMinutes", place->Longitude.Minutes}};
      }
      doc["days"] = Json::array();
      // The document as one dump(2) would print it: the days, two levels in,
      // replace the empty array that ends it.
      const std::string head = doc.dump(2);
      const std::size_t days = head.rfind("[]");
      streams.out << std::string_view(head).substr(0, days) << "[";
      std::string text;
      eachDay([&](const ShownDay& day, bool firstDay) {
        text = firstDay ? "\n    " : ",\n    ";
        AppendDayJson(text, 2, day, place.has_value());
        streams.out << text;
      });
      streams.out << "\n  ]" << std::string_view(head).substr(days + 2) << "\n";
    } else {
      std::string zone = Clock(std::abs(zoneMinutes));
      streams.out << "Device times from " << o->File << ", on the clock (zone "
                  << (zoneMinutes < 0 ? "-" : "+") << zone << " plus summer time where it holds)"
                  << (place ? "; exact times from the astronomy library, min = device - exact" : "")
                  << "\n\n";
      eachDay([&](const ShownDay& day, bool firstDay) {
        streams.out << (firstDay ? "" : "\n") << DayText(day, place.has_value());
      });
    }
  });
}

}  // namespace tavren
