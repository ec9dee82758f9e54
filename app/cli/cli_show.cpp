// tavren-cli show: what the device reader finds in a data file for each date,
// read by the reader library itself, beside the exact times when the place is
// given.
#include "app/cli/cli_show.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "app/cli/cli_commands.h"
#include "app/cli/cli_generate.h"
#include "app/cli/report.h"
#include "app/day_sources.h"
#include "app/device_day.h"
#include "app/generation.h"
#include "app/plot/plot_request.h"
#include "app/run_texts.h"
#include "app/settings_text.h"
#include "calendar/daynumber.h"
#include "datafile/decode.h"
#include "datafile/read_file.h"

namespace tavren {

namespace {

using namespace std::chrono;

constexpr int MaxShownDays = 32768;  // the dates of the longest range a file holds

// The alignments must match, column by column, the cells that ShownHead and ShownRow give for the
// same `exact`: three columns without exact times, five with them. The two extra right-aligned
// columns go in before the last, left-aligned one.
std::string DayText(const ShownDay& day, bool exact) {
  std::ostringstream out;
  out << DayTitle(day) << "\n";
  out << "  " << ClockLine(day) << "\n";
  out << "  " << SignLine(day) << "\n";
  std::vector<TextTable::Align> align = {TextTable::Align::Left, TextTable::Align::Right};
  if (exact) align.insert(align.end(), {TextTable::Align::Right, TextTable::Align::Right});
  align.push_back(TextTable::Align::Left);
  TextTable table(align);
  table.AddRow(ShownHead(exact));
  for (const ShownTime& t : day.Times) table.AddRow(ShownRow(t, exact));
  out << table.Text("  ");
  for (const std::string& line : StatusLines(day)) out << "  " << line << "\n";
  return out.str();
}

// One object written as Json::dump(2) prints it, member by member, without
// building it: the longest range has a million members.
class JsonObject {
 public:
  // The brace goes out at once and without indent, so the caller has to place it. Each object also
  // needs an explicit Close, since no destructor writes the closing brace.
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
  // An empty optional still writes its key, with null, so a reader finds the same member whether
  // or not there is a value.
  template <typename T>
  void Add(std::string_view key, const std::optional<T>& value) {
    if (value) return Add(key, Json(*value));
    Add(key, nullptr);
  }
  // The child writes its brace right after the key and appends to the same string, one level
  // deeper. Nothing may be added to this object until the child is closed, or the members would
  // land inside the child.
  JsonObject Object(std::string_view key) {
    Key(key);
    return JsonObject(out_, depth_ + 1);
  }
  void Close() {
    // An object without members closes as {} on one line, as dump does. With members, at depth 2,
    // the closing brace gets 4 spaces where the members had 6.
    if (members_) out_.append("\n").append(2 * depth_, ' ');
    out_ += '}';
  }

 private:
  // The keys are the program's own words, which need no escapes.
  void Key(std::string_view key) {
    // The count before the increment picks the separator: 0 gives a bare line break, a later
    // member a comma first. So no comma trails the last member, and Close can tell an empty object
    // by the same count.
    out_.append(members_++ ? ",\n" : "\n").append(2 * depth_ + 2, ' ');
    out_.append("\"").append(key).append("\": ");
  }

  std::string& out_;
  const int depth_;
  int members_ = 0;
};

// Null means the data is there: a key such as sunUnavailable holds a text only when the status is
// not TAVREN_OK.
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
      // The clock adds ClockOffset, while the minutes member above does not: a Device of 700 with
      // an offset of 60 gives minutes 700 but a clock made from 760.
      time.Add("clock", Json(ClockOfDay(*t.Device + t.ClockOffset)));
    } else {
      time.Add("clock", nullptr);
    }
    // A note is left out when its Source is empty, unlike clock and difference, which are then
    // written as null.
    if (!t.Note.Source.empty()) time.Add("note", Json(std::string(t.Note.Source)));
    if (exact) {
      time.Add("exactMinutes", t.Exact);
      if (t.Device && t.Exact) {
        // Positive when the device's time is the later one: 245 against an exact 243.5 gives 1.5.
        // It takes both times, so one missing side gives null.
        time.Add("difference", Json(*t.Device - *t.Exact));
      } else {
        time.Add("difference", nullptr);
      }
      if (!t.ExactNote.Source.empty()) time.Add("exactNote", Json(std::string(t.ExactNote.Source)));
    }
    time.Close();
  }
  times.Close();
  AddStatus(object, "sunUnavailable", day.Sun);
  AddStatus(object, "moonUnavailable", day.Moon);
  JsonObject dst = object.Object("dstAtNoon");
  // The object holds either the three values or the single member unavailable, so a reader has to
  // look for that one first. signAtNoon below follows the same pattern.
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
  std::optional<std::string> Date, From, To, Latitude, Longitude, Place;
  bool All = false;
  std::string Method = "precise";
  bool Json = false;
};

}  // namespace

tavren_file ParseForReader(const std::string& path, const std::string& bytes) {
  tavren_file file;
  const tavren_status status = tavren_parse(bytes.data(), bytes.size(), &file);
  if (status == TAVREN_OK) return file;
  // The decoder, which accepts the same files, says what is wrong in words.
  try {
    // The decoded result is dropped; the call is made for its exception, whose text begins with
    // the line and column.
    DecodeDataFile(bytes);
  } catch (const DecodeError& e) {
    throw ReportedFailure(path + ":" + e.what());
  }
  throw ReportedFailure(path + ":" + std::to_string(file.error_line) + ": " +
                        tavren_status_text(status));
}

void AddShowCommand(CLI::App& app, const CliStreams& streams) {
  // Shared with the callback, which holds a copy of the pointer: CLI11 writes into these fields
  // while parsing and runs the callback afterwards, both after this function has returned.
  auto o = std::make_shared<ShowOptions>();
  CLI::App* cmd = app.add_subcommand(
      "show", "Print what the device reads from a data file for each date, beside the exact times");
  cmd->add_option("FILE", o->File, "The data file to read")->required();
  CLI::Option* date = cmd->add_option(
      "--date", o->Date,
      "One date, 2025-07-03 or 03-Jul-2025 (default: today, when the file holds it, else the "
      "file's range)");
  CLI::Option* from = cmd->add_option("--from", o->From, "The first date of a range");
  CLI::Option* to = cmd->add_option("--to", o->To, "The last date of a range");
  CLI::Option* all = cmd->add_flag("--all", o->All, "Every date of the file's range");
  date->excludes(from)->excludes(to)->excludes(all);
  // --to needs no exclusion of its own here, because --from and --to each require the other. That
  // pair of needs also lets the callback read o->To once it has seen o->From.
  all->excludes(from);
  from->needs(to);
  to->needs(from);
  CLI::Option* latitude =
      cmd->add_option("--latitude", o->Latitude,
                      "The file's place, for exact times beside the device's: " + LatitudeForms());
  CLI::Option* longitude =
      cmd->add_option("--longitude", o->Longitude, "The file's longitude: " + LongitudeForms());
  latitude->needs(longitude);
  longitude->needs(latitude);
  cmd->add_option("--place", o->Place,
                  "A town of at least 1000 people for the exact times, as generate takes it")
      ->excludes(latitude)
      ->excludes(longitude);
  // The file cannot say which method wrote it; what the user holds the device
  // against is the sky.
  CLI::Option* method = cmd->add_option("--method", o->Method, ExactMethodHelp());
  cmd->add_flag("--json", o->Json, "Print JSON");
  cmd->footer(
      Examples({"tavren-cli show ZAstro1.txt --date 2025-07-03 --latitude \"60 10 N\" --longitude "
                "\"24 56 E\"",
                "tavren-cli show ZAstro1.txt --date 2025-07-03 --place Helsinki",
                "tavren-cli show ZAstro1.txt --from 2025-06-18 --to 2025-06-24 --latitude 60.1699 "
                "--longitude 24.9384 --method reference --json"}));
  // o->Method has a default, so its text cannot tell whether the user typed --method. The option
  // itself is captured for that, and its count is tested below.
  cmd->callback([o, streams, methodOption = method] {
    const GenerationMethod method = ParseMethod(o->Method);
    // This has to come before the test below, which looks at o->Latitude alone: a place given by
    // --place counts only once it stands there.
    PlaceOption(o->Place, o->Latitude, o->Longitude, streams.err);
    std::optional<ShownPlace> place;
    if (o->Latitude) {
      std::vector<std::string> notes;
      // Zone is filled in further down, once the file has been read and its zone is known.
      place = ShownPlace{ReadPlace(o->Latitude, o->Longitude, {}, notes)};
      for (const std::string& note : notes) streams.err << "tavren-cli: " << note << "\n";
    } else if (methodOption->count() > 0) {
      throw UsageError("--method requires --latitude or --place");
    }
    std::optional<year_month_day> first, last;
    if (o->Date) first = last = ParseDate(*o->Date, Setting::Other, "--date");
    if (o->From) {
      first = ParseDate(*o->From, Setting::StartDate, "--from");
      last = ParseDate(*o->To, Setting::EndDate, "--to");
      if (sys_days{*last} < sys_days{*first}) {
        throw UsageError("--to (" + IsoDate(*last) + ") lies before --from (" + IsoDate(*first) +
                         ")");
      }
    }
    const std::string bytes = ReadDataFile(o->File);
    const tavren_file file = ParseForReader(o->File, bytes);
    const year_month_day fileFirst = DateOfDay(file.start[TAVREN_START_FIRST_DAY]);
    // A last day before the first is raised to it: 100 and 90 give a range of the one day 100, so
    // the range is not empty.
    const year_month_day fileLast =
        DateOfDay(std::max(file.start[TAVREN_START_FIRST_DAY], file.start[TAVREN_START_LAST_DAY]));
    const std::string fileDates = IsoDate(fileFirst) + " to " + IsoDate(fileLast);
    const auto holds = [&](year_month_day d) {
      return sys_days{fileFirst} <= sys_days{d} && sys_days{d} <= sys_days{fileLast};
    };
    if (first) {
      for (const auto& [d, name] : {std::pair{*first, o->Date ? "--date" : "--from"},
                                    std::pair{*last, o->Date ? "--date" : "--to"}}) {
        if (!holds(d)) {
          throw std::runtime_error(std::string(name) + ": " + IsoDate(d) +
                                   " lies outside the file's dates, " + fileDates);
        }
      }
    } else if (const year_month_day today = Today(); !o->All && holds(today)) {
      first = last = today;
    } else {
      first = fileFirst;
      last = fileLast;
      if (!o->All) {
        streams.err << "tavren-cli: today, " << IsoDate(today)
                    << ", lies outside the file's dates, so all of them are shown (" << fileDates
                    << ")\n";
      }
    }
    // Both ends count: 18 to 24 June lie 6 days apart and give 7. The limit is checked before the
    // first day is worked out.
    const auto count = (sys_days{*last} - sys_days{*first}).count() + 1;
    if (count > MaxShownDays) {
      throw UsageError("the range holds " + std::to_string(count) + " days; at most " +
                       std::to_string(MaxShownDays) + " are shown");
    }
    // Testing the two ends is enough, since the dates between two years in range are in range as
    // well.
    for (const year_month_day d : {*first, *last}) {
      if (!tavren_date_valid(ReaderDate(d))) {
        throw UsageError("the date " + IsoDate(d) + " lies outside the years 1 to 9999");
      }
    }
    const int zoneMinutes = file.start[TAVREN_START_ZONE];
    if (place) {
      // place->Zone holds whole hours: 120 minutes give 2, while 330 are refused. Without a place
      // such a zone passes, since it is then used only as minutes.
      if (zoneMinutes % 60 != 0) {
        throw std::runtime_error(o->File + ": the zone of " + std::to_string(zoneMinutes) +
                                 " minutes is not whole hours, which the exact times need");
      }
      place->Zone = static_cast<Int16>(zoneMinutes / 60);
    }

    // Day by day to the output, so that the longest range needs no more
    // memory than one day.
    const std::unique_ptr<DaySource> exact =
        place ? ViewDaySource(method, *place, *first, *last) : nullptr;
    // Kept outside the loop so that one hint goes through all the ShowDay calls in date order,
    // starting zeroed.
    tavren_line_hint moonHint{};
    const auto eachDay = [&](const auto& write) {
      // A failed output stream ends the loop, so the remaining days are not worked out for
      // nothing.
      for (sys_days d = sys_days{*first}; d <= sys_days{*last} && streams.out; d += days{1}) {
        write(ShowDay(file, year_month_day{d}, exact.get(), moonHint), d == sys_days{*first});
      }
    };
    if (o->Json) {
      Json doc = {{"file", o->File}, {"zoneMinutes", zoneMinutes}};
      if (place) {
        const DegreesMinutes lat = SplitArcMinutes(place->Where.Latitude);
        const DegreesMinutes lon = SplitArcMinutes(place->Where.Longitude);
        doc["place"] = {{"latitudeDegrees", static_cast<double>(lat.Degrees)},
                        {"latitudeMinutes", static_cast<double>(lat.Minutes)},
                        {"longitudeDegrees", static_cast<double>(lon.Degrees)},
                        {"longitudeMinutes", static_cast<double>(lon.Minutes)}};
        doc["method"] = MethodName(method);
      }
      doc["days"] = Json::array();
      // The document as one dump(2) would print it: the days, two levels in,
      // replace the empty array that ends it.
      const std::string head = doc.dump(2);
      // Searched from the end because the file name stands earlier and may itself contain []. This
      // needs days to be the last member set in doc.
      const std::size_t days = head.rfind("[]");
      streams.out << std::string_view(head).substr(0, days) << "[";
      std::string text;
      eachDay([&](const ShownDay& day, bool firstDay) {
        // JsonObject does not indent its own opening brace, so the 4 spaces for depth 2 come from
        // here. Assigning text afresh drops the day before.
        text = firstDay ? "\n    " : ",\n    ";
        AppendDayJson(text, 2, day, place.has_value());
        streams.out << text;
      });
      // Skips the two characters of [] and writes what follows them, the brace that closes the
      // document.
      streams.out << "\n  ]" << std::string_view(head).substr(days + 2) << "\n";
    } else {
      // The sign is printed apart from the size: -90 gives - and then Clock(90), and zero gets a
      // +.
      std::string zone = Clock(std::abs(zoneMinutes));
      streams.out << "Device times from " << o->File << ", on the clock (zone "
                  << (zoneMinutes < 0 ? "-" : "+") << zone << " plus summer time where it holds)"
                  << (place ? "; exact times by the " + std::string(MethodName(method)) +
                                  " method, min = device - exact"
                            : "")
                  << "\n\n";
      eachDay([&](const ShownDay& day, bool firstDay) {
        streams.out << (firstDay ? "" : "\n") << DayText(day, place.has_value());
      });
    }
  });
}

}  // namespace tavren
