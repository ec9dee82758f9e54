// The page's door to the libraries (embind): the form's texts in, the file's
// bytes, the sun block's budget, the warnings and every refusal out, in the
// command line's words; and a data file's device view. The page's JavaScript
// holds no rule of its own, only what these functions return.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/device_day.h"
#include "app/generation.h"
#include "app/picture_scale.h"
#include "app/places/place_table.h"
#include "app/run_texts.h"
#include "app/settings_text.h"
#include "app/zones/tz_rules.h"
#include "calendar/daynumber.h"
#include "calendar/roman.h"
#include "datafile/datafile.h"

namespace tavren {
namespace {

using emscripten::val;
using namespace std::chrono;

// The page's fields as refusals name them, and the field each one marks.
constexpr SettingNames FieldNames{"Latitude",      "Longitude",    "Time zone",
                                  "Starting date", "Final date",   "First rule",
                                  "Second rule",   "Browser zone", "Method"};

constexpr std::size_t PageQuoteLimit = 40;

// The form's field that shows a refusal of `setting`; "generate" (beside the
// button) for a refusal of no field of the form.
std::string_view FieldId(Setting setting) {
  switch (setting) {
    case Setting::Latitude:
      return "latitude";
    case Setting::Longitude:
      return "longitude";
    case Setting::Zone:
    case Setting::Tz:
      return "zone";
    case Setting::StartDate:
      return "from";
    case Setting::EndDate:
      return "to";
    case Setting::Rule1:
      return "rule0";
    case Setting::Rule2:
      return "rule1";
    case Setting::Method:
      return "method";
    case Setting::City:
      return "town";
    default:
      return "generate";
  }
}

// A text of the libraries for the page to word in its language: the entry of
// the translation files and the arguments, each words or a text of its own.
val TextValue(const Text& text) {
  val out = val::object();
  out.set("context", std::string(text.From.Context));
  out.set("source", std::string(text.From.Source));
  val arguments = val::array();
  for (const TextArgument& a : text.Arguments)
    arguments.call<void>("push", a.Nested.empty() ? val(a.Words) : TextValue(a.Nested.front()));
  out.set("args", arguments);
  return out;
}

template <typename Items>
val List(const Items& items) {
  val out = val::array();
  for (const auto& item : items) out.call<void>("push", std::string(item));
  return out;
}

std::string FormText(const val& form, const char* key) {
  const val v = form[key];
  return v.isUndefined() || v.isNull() ? std::string() : v.as<std::string>();
}

// A coordinate as one text, "41 23 N", as the command line takes it.
std::string LatitudeText(const val& form) {
  return FormText(form, "latitude") + " " + FormText(form, "latitudeHemisphere");
}
std::string LongitudeText(const val& form) {
  return FormText(form, "longitude") + " " + FormText(form, "longitudeHemisphere");
}

// The form's place; its refusals name the field.
Place PlaceOfTexts(const val& form) {
  return {ParsePlaceAngle(LatitudeText(form), Setting::Latitude, FieldNames.Latitude),
          ParsePlaceAngle(LongitudeText(form), Setting::Longitude, FieldNames.Longitude)};
}

// A rule row's five list positions as the sentence the rule parser reads.
std::string RuleText(const val& positions) {
  RuleListPositions p;
  Int16* fields[] = {&p.Occurrence, &p.Weekday, &p.Month, &p.Hour, &p.NewHour};
  for (int i = 0; i < 5; ++i) *fields[i] = static_cast<Int16>(positions[i].as<int>());
  return FormatDstRule(RuleAtListPositions(p));
}

GenerateOptions OptionsOf(const val& form) {
  GenerateOptions o;
  o.Latitude = LatitudeText(form);
  o.Longitude = LongitudeText(form);
  o.Zone = FormText(form, "zone");
  o.From = FormText(form, "from");
  o.To = FormText(form, "to");
  o.Dst1 = RuleText(form["rule0"]);
  o.Dst2 = RuleText(form["rule1"]);
  o.NoMoon = !form["moon"].as<bool>();
  if (const std::string method = FormText(form, "method"); !method.empty()) o.Method = method;
  // Blocks the page always writes, as the window does; the comparison with
  // the native program leaves them out too.
  const auto off = [&form](const char* key) { return form[key].isFalse(); };
  o.NoSun = off("sun");
  o.NoDst = off("dst");
  o.NoSigns = off("signs");
  return o;
}

// A refusal beside the field it is of, or beside the button for a failure
// of no field: the English message, and the value for a page that words it
// in its own language (the names of Setting, SettingPart and Reason).
val RefusalOf(const std::exception& failure) {
  val out = val::object();
  const auto* refused = dynamic_cast<const SettingsError*>(&failure);
  const Refusal r = refused ? refused->Refused() : Refusal{};
  out.set("field", std::string(FieldId(r.Field)));
  // The page quotes less of what was typed than the command line, for its
  // narrow messages beside the fields.
  const bool worded = refused && r.Why != Reason::Described && r.Field != Setting::Other;
  out.set("message", worded ? RefusalMessage(r, FieldNames.Of(r.Field), PageQuoteLimit)
                            : std::string(failure.what()));
  out.set("setting", std::string(KeyOf(r.Field)));
  out.set("part", std::string(KeyOf(r.Part)));
  out.set("reason", std::string(KeyOf(r.Why)));
  out.set("text", r.Text);
  out.set("quoted", Quoted(r.Text));
  out.set("date", r.Date.ok() ? IsoDate(r.Date) : std::string());
  out.set("until", r.Until.ok() ? IsoDate(r.Until) : std::string());
  out.set("value", r.Value);
  out.set("low", r.Low);
  out.set("high", r.High);
  return out;
}

// The settings of the form, or the refusals of its fields: each field alone
// first, so that every wrong field shows its message at once.
std::optional<GenerationSettings> Settings(const val& form, val& refusals) {
  const GenerateOptions all = OptionsOf(form);
  const GenerationSettings defaults = DefaultGenerationSettings();
  std::optional<std::string> GenerateOptions::*const texts[] = {
      &GenerateOptions::Latitude, &GenerateOptions::Longitude, &GenerateOptions::Zone,
      &GenerateOptions::From,     &GenerateOptions::To,        &GenerateOptions::Dst1,
      &GenerateOptions::Dst2,     &GenerateOptions::Method};
  bool refused = false;
  for (const auto text : texts) {
    GenerateOptions one;
    one.*text = all.*text;
    try {
      SettingsOfTexts(one, defaults, FieldNames);
    } catch (const std::exception& e) {
      refusals.call<void>("push", RefusalOf(e));
      refused = true;
    }
  }
  if (refused) return std::nullopt;
  try {
    const GenerationSettings s = SettingsOfTexts(all, defaults, FieldNames);
    CheckSettings(s, all, FieldNames);
    return s;
  } catch (const std::exception& e) {
    refusals.call<void>("push", RefusalOf(e));
    return std::nullopt;
  }
}

// A rule row's five list positions.
val Positions(const ClockRule& rule) {
  const RuleListPositions p = ListPositionsOf(rule);
  val positions = val::array();
  for (const int position : {p.Occurrence, p.Weekday, p.Month, p.Hour, p.NewHour})
    positions.call<void>("push", position);
  return positions;
}

// What the form opens with: the lists' items and the window's defaults.
val Form() {
  const GenerationSettings s = DefaultGenerationSettings();
  val out = val::object();
  out.set("occurrences", List(OccurrenceItems));
  out.set("weekdays", List(WeekdayItems));
  out.set("months", List(MonthItems));
  std::vector<std::string> hours;
  for (int h = 0; h < 24; ++h) hours.push_back(HourItem(h));
  out.set("hours", List(hours));
  val defaults = val::object();
  const auto angle = [](Int16 arcMinutes) {
    const DegreesMinutes p = SplitArcMinutes(arcMinutes);
    return std::to_string(std::abs(p.Degrees)) + " " + std::to_string(std::abs(p.Minutes));
  };
  defaults.set("latitude", angle(s.Place.Latitude));
  defaults.set("latitudeHemisphere", std::string(s.Place.Latitude < 0 ? "S" : "N"));
  defaults.set("longitude", angle(s.Place.Longitude));
  defaults.set("longitudeHemisphere", std::string(s.Place.Longitude < 0 ? "W" : "E"));
  defaults.set("zone", ZoneText(s.ZoneHours));
  defaults.set("from", IsoDate(s.StartDate));
  defaults.set("to", IsoDate(s.EndDate));
  for (int r = 0; r < 2; ++r) defaults.set(r == 0 ? "rule0" : "rule1", Positions(s.DstRules[r]));
  defaults.set("moon", s.WantMoonTimes);
  defaults.set("method", std::string(MethodName(s.Method)));
  out.set("defaults", defaults);
  return out;
}

// The refusals of the form as it stands, without a run.
val Check(const val& form) {
  val refusals = val::array();
  Settings(form, refusals);
  return refusals;
}

// One run on this thread: {refusals} or {bytes, budget, warnings, notes}.
val Generate(const val& form) {
  val out = val::object();
  val refusals = val::array();
  const std::optional<GenerationSettings> settings = Settings(form, refusals);
  out.set("refusals", refusals);
  if (!settings) return out;
  DataFile file = DataFile::InMemory();
  GenerationResult result;
  try {
    result = WriteDataFile(file, *settings, 1);
    file.Close();
  } catch (const std::exception& e) {
    // As the command line would fail: no file is offered.
    refusals.call<void>("push", RefusalOf(e));
    return out;
  }
  out.set("bytes", file.Contents());
  if (result.Sun) {
    const FitBand band = FitBandOf(*result.Sun);
    val fit = val::object();
    fit.set("riseSet", band.RiseSet);
    fit.set("twilight", band.Twilight);
    out.set("fit", fit);
  }
  // In English as the command line prints them, and as texts for the page's language.
  out.set("budget", result.Sun ? SunFitText(*result.Sun) : std::string());
  out.set("warnings", List(result.Warnings));
  out.set("budgetText", result.Sun ? TextValue(SunFitWords(*result.Sun)) : val(std::string()));
  val warnings = val::array();
  for (const Text& warning : result.WarningWords) warnings.call<void>("push", TextValue(warning));
  out.set("warningTexts", warnings);
  std::vector<std::string> notes;
  for (const SignSearchFailure& failure : result.SignFailures)
    notes.push_back(SignFailureNote(failure));
  out.set("notes", List(notes));
  return out;
}

// The reader's view of `bytes`; the file is the page's own, so a refusal is
// the reader's status alone.
std::optional<tavren_file> ReadFile(const std::string& bytes, val& out) {
  tavren_file file;
  const tavren_status status = tavren_parse(bytes.data(), bytes.size(), &file);
  if (status == TAVREN_OK) return file;
  out.set("error", "line " + std::to_string(file.error_line) + ": " + tavren_status_text(status));
  return std::nullopt;
}

// The exact times of the device view, by the method the view names.
constexpr std::string_view ExactMethodName = "Exact times by";

std::optional<ShownPlace> PlaceOf(const val& form, const tavren_file& file) {
  ShownPlace p{PlaceOfTexts(form), 0};
  const int zoneMinutes = file.start[TAVREN_START_ZONE];
  if (zoneMinutes % 60 != 0) return std::nullopt;
  p.Zone = static_cast<Int16>(zoneMinutes / 60);
  return p;
}

// The place as the file holds it, "41° 23' N, 2° 11' E", for a form whose
// latitude and longitude are accepted; empty otherwise.
std::string PlaceOfForm(const val& form) {
  try {
    const Place place = PlaceOfTexts(form);
    return PlaceText(place.Latitude, 'N', 'S') + ", " + PlaceText(place.Longitude, 'E', 'W');
  } catch (const std::exception&) {
    return {};
  }
}

// The browser's position (signed decimal degrees) as the form's texts.
val PositionTexts(double latitude, double longitude) {
  const auto degrees = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::abs(value));
    return std::string(text);
  };
  val out = val::object();
  out.set("latitude", degrees(latitude));
  out.set("latitudeHemisphere", std::string(latitude < 0 ? "S" : "N"));
  out.set("longitude", degrees(longitude));
  out.set("longitudeHemisphere", std::string(longitude < 0 ? "W" : "E"));
  return out;
}

// What the device shows on one date of `bytes`, beside the exact times of
// `method` at the form's place: the rows of `tavren-cli show`.
val Show(const std::string& bytes, const std::string& dateText, const val& form,
         const std::string& method) {
  val out = val::object();
  const std::optional<tavren_file> file = ReadFile(bytes, out);
  if (!file) return out;
  try {
    const year_month_day date = ParseDate(dateText, Setting::Other, "Date");
    if (!tavren_date_valid(ReaderDate(date))) {
      throw SettingsError("Date: " + Quoted(dateText) + " lies outside the years 1 to 9999");
    }
    const std::optional<ShownPlace> place = PlaceOf(form, *file);
    const std::unique_ptr<DaySource> exact =
        place ? ViewDaySource(ParseMethod(method, ExactMethodName), *place, date, date) : nullptr;
    tavren_line_hint hint{};
    const ShownDay day = ShowDay(*file, date, exact.get(), hint);
    // Texts for the page to word in its language, the cells of the table words or texts.
    const auto cells = [](const std::vector<TextArgument>& words) {
      val out = val::array();
      for (const TextArgument& w : words)
        out.call<void>("push", w.Nested.empty() ? val(w.Words) : TextValue(w.Nested.front()));
      return out;
    };
    out.set("title", DayTitle(day));
    out.set("date", IsoDate(day.Date));
    out.set("clock", TextValue(ClockWords(day)));
    out.set("sign", TextValue(SignWords(day)));
    out.set("head", cells(ShownHeadWords(place.has_value())));
    val rows = val::array();
    for (const ShownTime& t : day.Times)
      rows.call<void>("push", cells(ShownRowWords(t, place.has_value())));
    out.set("rows", rows);
    val status = val::array();
    for (const Text& line : StatusWords(day)) status.call<void>("push", TextValue(line));
    out.set("status", status);
  } catch (const std::exception& e) {
    out.set("error", std::string(e.what()));
  }
  return out;
}

// The zone's standard offset and rule rows for the year of the form's
// starting date, from the browser's clock: `offsetSeconds(utcSeconds)` is
// the zone's offset east of UT at that moment, as Intl tells it, or null for
// a zone the browser does not know. The zone is the browser's own, or with
// `ofTown` a town's, as its refusal says.
val BrowserZone(const std::string& zone, const val& form, const val& offsetSeconds, bool ofTown) {
  val out = val::object();
  const std::string_view name = ofTown ? "Place" : FieldNames.Tz;
  if (offsetSeconds.isNull()) {
    out.set("refusal",
            RefusalOf(ZoneError(Setting::Tz, name, zone + " is not a zone this browser knows")));
    return out;
  }
  try {
    const int year = static_cast<int>(
        ParseDate(FormText(form, "from"), Setting::StartDate, FieldNames.From).year());
    const OffsetAt offset = [&offsetSeconds](sys_seconds t) {
      const double utc = static_cast<double>(t.time_since_epoch().count());
      return seconds{static_cast<long long>(offsetSeconds(utc).as<double>())};
    };
    const ZoneYear zoneYear = ZoneYearOf(zone, year, OffsetChanges(offset, year, year),
                                         offset(sys_days{std::chrono::year{year} / 7 / 1}));
    GenerationSettings s = DefaultGenerationSettings();
    const std::vector<std::string> notes = FillFromZoneYear(s, zoneYear, true, true, true);
    out.set("zone", ZoneText(s.ZoneHours));
    for (int r = 0; r < 2; ++r) out.set(r == 0 ? "rule0" : "rule1", Positions(s.DstRules[r]));
    out.set("notes", List(notes));
    // What the notes say, for a page that words them in another language.
    out.set("year", year);
    out.set("movesClock", DeriveDstRules(zoneYear).MovesClock);
  } catch (const std::exception& e) {
    out.set("refusal", RefusalOf(ZoneError(Setting::Tz, name, e.what())));
  }
  return out;
}

// The year's picture of `bytes` as numbers to draw: each day's date, whether
// summer time holds at noon, the device's eleven sun times and the exact ones
// at the form's place by `method` (minutes of standard time, null where
// there is none), and the device's difference from the exact (minutes, held
// within its row's scale). The time axis runs from 00:00 to 24:00, what lies
// beyond is cut off at its edge; the months the date axis names; the
// differences' rows, one a depth (the last with the midpoint), each with the
// band the run's `fit` promised ({riseSet, twilight} minutes; none when
// null), its scale and the runs of days whose difference lies beyond that.
val Year(const std::string& bytes, const val& form, const val& fit, const std::string& method) {
  val out = val::object();
  const std::optional<tavren_file> file = ReadFile(bytes, out);
  if (!file) return out;
  try {
    const std::optional<ShownPlace> place = PlaceOf(form, *file);
    const int first = file->start[TAVREN_START_FIRST_DAY];
    const int count = PictureDayCount(*file);
    constexpr int Rows = 5, Midpoint = TAVREN_SUN_TIMES / 2;
    const auto rowOf = [](int column) {
      return std::min({column, TAVREN_SUN_TIMES - 1 - column, Rows - 1});
    };
    const std::unique_ptr<DaySource> source =
        place ? ViewDaySource(ParseMethod(method, ExactMethodName), *place, DateOfDay(first),
                              DateOfDay(first + count - 1))
              : nullptr;
    std::vector<std::string> names;
    std::vector<std::array<std::optional<double>, TAVREN_SUN_TIMES>> differences;
    std::array<std::vector<double>, Rows> sizes;
    val days = val::array();
    tavren_line_hint hint{};
    for (int i = 0; i < count; ++i) {
      const ShownDay day = ShowDay(*file, DateOfDay(first + i), source.get(), hint);
      val device = val::array(), exact = val::array();
      auto& difference = differences.emplace_back();
      for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
        const ShownTime& t = day.Times[j];
        if (i == 0) names.push_back(std::string(t.Name.Source));
        device.call<void>("push", t.Device ? val(*t.Device) : val::null());
        exact.call<void>("push", t.Exact ? val(*t.Exact) : val::null());
        if (t.Device && t.Exact) {
          difference[j] = *t.Device - *t.Exact;
          sizes[rowOf(j)].push_back(std::abs(*difference[j]));
        }
      }
      val shown = val::object();
      shown.set("date", IsoDate(day.Date));
      shown.set("summer", day.Dst == TAVREN_OK && day.DstAtNoon.in_force);
      shown.set("device", device);
      shown.set("exact", exact);
      days.call<void>("push", shown);
    }
    std::array<DifferenceScale, Rows> scales;
    std::array<int, Rows> bands{};
    if (!fit.isNull() && !fit.isUndefined()) {
      for (int r = 0; r < Rows; ++r) {
        bands[r] = fit[r == Rows - 1 ? "riseSet" : "twilight"].as<int>();
      }
    }
    for (int r = 0; r < Rows; ++r) scales[r] = DifferenceScaleOf(sizes[r], bands[r]);
    for (int i = 0; i < count; ++i) {
      val shown = val::array();
      for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
        const double limit = scales[rowOf(j)].Limit;
        const std::optional<double>& d = differences[i][j];
        shown.call<void>("push", d ? val(std::clamp(*d, -limit, limit)) : val::null());
      }
      days[i].set("difference", shown);
    }
    val rows = val::array();
    for (int r = 0; r < Rows; ++r) {
      val row = val::object(), columns = val::array(), beyond = val::array();
      for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
        if (rowOf(j) != r) continue;
        val column = val::object();
        column.set("column", j);
        column.set("line", std::string(j < Midpoint   ? "morning"
                                       : j > Midpoint ? "evening"
                                                      : "midpoint"));
        columns.call<void>("push", column);
      }
      // Runs of days beyond the scale, above (later than exact) or below.
      const double limit = scales[r].Limit;
      for (const int sign : {1, -1}) {
        const auto past = [&](int i) {
          for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
            if (rowOf(j) == r && differences[i][j] && sign * *differences[i][j] > limit)
              return true;
          }
          return false;
        };
        for (int i = 0; i < count;) {
          if (!past(i)) {
            ++i;
            continue;
          }
          const int from = i;
          while (i + 1 < count && past(i + 1)) ++i;
          val run = val::object();
          run.set("first", from);
          run.set("last", i);
          run.set("above", sign > 0);
          beyond.call<void>("push", run);
          ++i;
        }
      }
      row.set("columns", columns);
      row.set("limit", limit);
      row.set("band", bands[r]);
      row.set("beyond", beyond);
      rows.call<void>("push", row);
    }
    val hours = val::array();
    for (int hour = 0; hour <= 24; hour += 3) {
      val mark = val::object();
      mark.set("minutes", 60 * hour);
      mark.set("label", ClockText(hour, 0));
      hours.call<void>("push", mark);
    }
    val months = val::array();
    for (const PictureMonth& m : PictureMonths(DateOfDay(first), count)) {
      val mark = val::object();
      mark.set("day", m.Day);
      mark.set("date", IsoDate(m.Date));
      mark.set("named", m.Named);
      mark.set("january", m.Date.month() == std::chrono::January);
      months.call<void>("push", mark);
    }
    out.set("names", List(names));
    out.set("days", days);
    out.set("timeLow", 0);
    out.set("timeHigh", MinutesPerDay);
    out.set("hours", hours);
    out.set("months", months);
    out.set("rows", rows);
  } catch (const std::exception& e) {
    out.set("error", std::string(e.what()));
  }
  return out;
}

// The places table, which the page fetches when the user first types a
// town's name; the lookups below find nothing before.
std::string PlacesBytes;
std::optional<PlaceTable> Places;

bool LoadPlaces(const std::string& bytes) {
  try {
    Places.reset();
    PlacesBytes = bytes;
    Places.emplace(PlacesBytes);
    return true;
  } catch (const std::exception&) {
    Places.reset();
    return false;
  }
}

val TownRefusal(const std::string& problem) {
  return RefusalOf(
      SettingsError({Setting::City, SettingPart::Whole, Reason::Described, problem}, "Place"));
}

// A town as the page shows and uses it: its label and description, its
// place as the form's texts (whole minutes, as the command line rounds them)
// and its zone, whose offsets the page's clock then tells.
val TownObject(const Town& town) {
  const Place where = town.Where();
  const auto texts = [](Int16 arcMinutes) {
    const DegreesMinutes dm = SplitArcMinutes(static_cast<Int16>(std::abs(arcMinutes)));
    return std::to_string(dm.Degrees) + " " + std::to_string(dm.Minutes);
  };
  val out = val::object();
  out.set("label", TownLabel(town));
  out.set("description", DescribeTown(town));
  out.set("population", static_cast<double>(town.Population));
  out.set("zone", town.Zone);
  out.set("latitude", texts(where.Latitude));
  out.set("latitudeHemisphere", std::string(where.Latitude < 0 ? "S" : "N"));
  out.set("longitude", texts(where.Longitude));
  out.set("longitudeHemisphere", std::string(where.Longitude < 0 ? "W" : "E"));
  return out;
}

// The towns whose names start as `text` does, most populous first.
val CompletePlaces(const std::string& text, int limit) {
  val out = val::array();
  if (!Places || limit <= 0) return out;
  for (const Town& town : Places->Complete(text, static_cast<std::size_t>(limit))) {
    out.call<void>("push", TownObject(town));
  }
  return out;
}

// The town `text` names: the most populous of its name, with the note on
// how to name another; or the refusal beside the place's field.
val FindPlace(const std::string& text) {
  val out = val::object();
  if (!Places) {
    out.set("refusal", TownRefusal("the towns are not loaded"));
    return out;
  }
  const PlaceLookup found = Places->Find(text);
  // What the refusal and the note say, for a page that words them in another language.
  std::vector<std::string> close;
  for (const Town& town : found.Close) close.push_back(TownLabel(town));
  out.set("close", List(close));
  if (found.Result != PlaceLookup::Outcome::Found) {
    out.set("refusal", TownRefusal(PlaceRefusal(found)));
    return out;
  }
  out.set("town", TownObject(found.Towns.front()));
  out.set("note", AmbiguityNote(found));
  out.set("count", static_cast<int>(found.Towns.size()));
  out.set("otherCountry", found.Towns.size() > 1 ? found.Towns[1].Country : std::string());
  return out;
}

}  // namespace
}  // namespace tavren

EMSCRIPTEN_BINDINGS(tavren) {
  emscripten::function("form", &tavren::Form);
  emscripten::function("check", &tavren::Check);
  emscripten::function("generate", &tavren::Generate);
  emscripten::function("show", &tavren::Show);
  emscripten::function("ruleText", &tavren::RuleText);
  emscripten::function("year", &tavren::Year);
  emscripten::function("browserZone", &tavren::BrowserZone);
  emscripten::function("placeText", &tavren::PlaceOfForm);
  emscripten::function("positionTexts", &tavren::PositionTexts);
  emscripten::function("loadPlaces", &tavren::LoadPlaces);
  emscripten::function("completePlaces", &tavren::CompletePlaces);
  emscripten::function("findPlace", &tavren::FindPlace);
}
