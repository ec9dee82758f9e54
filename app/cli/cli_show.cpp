// tavren-cli show: what the device reader finds in a data file for each date,
// read by the reader library itself, beside the exact times when the place is
// given.
#include "app/cli/cli_show.h"

#include <chrono>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "app/cli/cli_commands.h"
#include "app/cli/report.h"
#include "app/device_day.h"
#include "app/generation.h"
#include "app/settings_text.h"
#include "calendar/daynumber.h"
#include "datafile/decode.h"

namespace tavren {

namespace {

using namespace std::chrono;

constexpr int MaxShownDays = 32768;  // the dates of the longest range a file holds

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

Json StatusJson(tavren_status status) {
  return status == TAVREN_OK ? Json(nullptr) : Json(tavren_status_text(status));
}

Json DayJson(const ShownDay& day, bool exact) {
  Json times = Json::object();
  for (const ShownTime& t : day.Times) {
    Json time = {{"minutes", t.Device ? Json(*t.Device) : Json(nullptr)},
                 {"clock", t.Device ? Json(ClockOfDay(*t.Device + t.ClockOffset)) : Json(nullptr)}};
    if (!t.Note.empty()) time["note"] = t.Note;
    if (exact) {
      time["exactMinutes"] = t.Exact ? Json(*t.Exact) : Json(nullptr);
      time["difference"] = t.Device && t.Exact ? Json(*t.Device - *t.Exact) : Json(nullptr);
      if (!t.ExactNote.empty()) time["exactNote"] = t.ExactNote;
    }
    times[t.Key] = std::move(time);
  }
  Json dst = day.Dst == TAVREN_OK
                 ? Json{{"inForce", day.DstAtNoon.in_force},
                        {"offsetMinutes", day.DstAtNoon.offset_minutes},
                        {"clock", ClockText(day.DstAtNoon.clock_hour, day.DstAtNoon.clock_minute)}}
                 : Json{{"unavailable", tavren_status_text(day.Dst)}};
  Json sign = day.Sign == TAVREN_OK ? Json{{"sign", day.SignAtNoon.sign},
                                           {"longitude", 30 * day.SignAtNoon.sign},
                                           {"nextSign", day.SignAtNoon.next_sign},
                                           {"next", MomentText(day.SignAtNoon.next)}}
                                    : Json{{"unavailable", tavren_status_text(day.Sign)}};
  return {{"date", IsoDate(day.Date)},
          {"times", std::move(times)},
          {"sunUnavailable", StatusJson(day.Sun)},
          {"moonUnavailable", StatusJson(day.Moon)},
          {"dstAtNoon", std::move(dst)},
          {"signAtNoon", std::move(sign)}};
}

struct ShowOptions {
  std::string File;
  std::optional<std::string> Date, From, To, Latitude, Longitude;
  bool All = false;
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
      "--date", o->Date,
      "One date, 2025-07-03 or 03-Jul-2025 (default: today, when the file holds it, else the "
      "file's range)");
  CLI::Option* from = cmd->add_option("--from", o->From, "The first date of a range");
  CLI::Option* to = cmd->add_option("--to", o->To, "The last date of a range");
  CLI::Option* all = cmd->add_flag("--all", o->All, "Every date of the file's range");
  date->excludes(from)->excludes(to)->excludes(all);
  all->excludes(from);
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
    std::optional<ShownPlace> place;
    if (o->Latitude) {
      place = ShownPlace{ParsePlaceAngle(*o->Latitude, "--latitude", 'N', 'S'),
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
    const year_month_day fileFirst = DateOfDay(file.start[TAVREN_START_FIRST_DAY]);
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

    Json shown = Json::array();
    std::string text;
    tavren_line_hint moonHint{};
    for (sys_days d = sys_days{*first}; d <= sys_days{*last}; d += days{1}) {
      const ShownDay day = ShowDay(file, year_month_day{d}, place, moonHint);
      if (o->Json) {
        shown.push_back(DayJson(day, place.has_value()));
      } else {
        text += (text.empty() ? "" : "\n") + DayText(day, place.has_value());
      }
    }
    if (o->Json) {
      Json doc = {{"file", o->File}, {"zoneMinutes", zoneMinutes}};
      if (place) {
        doc["place"] = {{"latitudeDegrees", place->Latitude.Degrees},
                        {"latitudeMinutes", place->Latitude.Minutes},
                        {"longitudeDegrees", place->Longitude.Degrees},
                        {"longitudeMinutes", place->Longitude.Minutes}};
      }
      doc["days"] = std::move(shown);
      streams.out << doc.dump(2) << "\n";
    } else {
      std::string zone = Clock(std::abs(zoneMinutes));
      streams.out << "Device times from " << o->File << ", on the clock (zone "
                  << (zoneMinutes < 0 ? "-" : "+") << zone << " plus summer time where it holds)"
                  << (place ? "; exact times from the astronomy library, min = device - exact" : "")
                  << "\n\n"
                  << text;
    }
  });
}

}  // namespace tavren
