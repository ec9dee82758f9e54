// tavren-cli day: the calendar and almanac facts of one date at one place.
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/cli_commands.h"
#include "app/cli/cli_generate.h"
#include "app/cli/report.h"
#include "app/cli/summer_time.h"
#include "app/day_sources.h"
#include "app/generation.h"
#include "app/run_texts.h"
#include "app/settings_text.h"
#include "astronom/astronomy.h"
#include "calendar/daynumber.h"
#include "calendar/roman.h"
#include "calendar/rules.h"
#include "precise/events.h"

namespace tavren {

namespace {

// The options as typed. The optional ones keep "not given" apart from a given value, which decides
// what a town or a tz zone may fill in.
struct DayOptions {
  std::string Date;
  std::optional<std::string> Latitude, Longitude, Zone, Lang, Place;
  std::string Method = "reference";
  ClockOptions Clock;
  bool Json = false;
};

// Code is what --lang accepts; Name labels the text rows and is the key in the JSON objects.
struct LanguageChoice {
  Language Id;
  std::string_view Code;
  std::string_view Name;
};

constexpr LanguageChoice Languages[] = {
    {Catalan, "ca", "Catalan"}, {Spanish, "es", "Spanish"}, {English, "en", "English"}};

// Without a code the whole table is returned in its own order, which is also the order of the rows
// shown. The match is exact, so "EN" is refused.
std::vector<LanguageChoice> ChosenLanguages(const std::optional<std::string>& code) {
  if (!code) return {std::begin(Languages), std::end(Languages)};
  for (const LanguageChoice& l : Languages) {
    if (*code == l.Code) return {l};
  }
  throw SettingsError("--lang: " + Quoted(*code) + " is not ca, es or en");
}

// A date and time of day in the zone's standard time. No summer hour is in it; ClockMomentText
// adds that for the text output.
struct LocalMoment {
  Int16 Day = 0, Month = 0, Year = 0, Hour = 0, Minute = 0;
};

LocalMoment LocalMomentOf(double julianDay, Int16 zone) {
  LocalMoment m;
  CalendarDate(julianDay, m.Day, m.Month, m.Year, m.Hour, m.Minute, zone, Gregorian);
  return m;
}

// Everything the command shows, computed before anything is printed.
struct DayReport {
  Int16 Day = 0, Month = 0, Year = 0, Zone = 0;
  // Qualified because the member Place further down would otherwise hide the type of that name
  // inside this struct.
  tavren::Place Where;
  double JulianDayMidnight = 0, JulianDayNoon = 0, ModifiedJulian = 0;
  DayNumber Midnight = 0, Noon = 0;
  Int16 Weekday = 0;
  std::vector<LanguageChoice> Langs;
  std::vector<std::string> WeekdayNames, RomanTexts;  // one per language of Langs
  // Built from Where for noon of the date, so it has to be made after the place is final.
  Observer Place;
  GenerationMethod Method = GenerationMethod::Reference;
  DayEvents Sun, Moon;  // the precise Moon's events 0 and 1 only, no transit
  LunationInfo Lunation;
  LocalMoment NewMoon, FullMoon, NextNewMoon;
  std::optional<SummerTime> Summer;  // the clock's rules, when given
  std::vector<std::string> Notes;    // of --tz, for stderr
};

// Works in layers: defaults, then the given options, then what the zone's rules fill in, and only
// then the astronomy. The options are taken by value because a town writes its zone into them. Bad
// input is thrown as an exception before the caller has printed a result.
DayReport ComputeDay(DayOptions o, std::ostream& err) {
  const GenerationSettings defaults = DefaultGenerationSettings();
  DayReport r;
  // A town gives the place, and its zone the zone and rules that no option gives.
  if (const std::optional<Town> town = PlaceOption(o.Place, o.Latitude, o.Longitude, err)) {
    // --tz beside --place is accepted only when both mean the same zone; otherwise the two would
    // ask for different clocks.
    if (o.Clock.Tz && !SameZone(*o.Clock.Tz, town->Zone)) {
      RefusePlace("--place", TownLabel(*town) + " lies in " + town->Zone + ", not in " +
                                 *o.Clock.Tz + ", which --tz gives");
    }
    // From here on the town's zone is treated as if --tz had given it, so one path serves both
    // options.
    o.Clock.Tz = town->Zone;
    o.Clock.TzOfPlace = o.Place;
  }
  r.Where = defaults.Place;
  r.Zone = defaults.ZoneHours;
  r.Where = ReadPlace(o.Latitude, o.Longitude, r.Where, r.Notes);
  if (o.Zone) r.Zone = ParseZoneHours(*o.Zone);
  r.Langs = ChosenLanguages(o.Lang);
  const std::chrono::year_month_day date = ParseDate(o.Date, Setting::Other, "DATE");
  // The calendar routines take Int16. Month and day fit by their nature, while the year goes
  // through a checked conversion.
  r.Year = CheckedInt16(static_cast<int>(date.year()), "DATE year");
  r.Month = static_cast<Int16>(static_cast<unsigned>(date.month()));
  r.Day = static_cast<Int16>(static_cast<unsigned>(date.day()));

  // A copy made to carry the place, the zone and a run of one day into ReadClockOptions, which may
  // change the place and the zone in it. The results are read back below.
  GenerationSettings zone = defaults;
  zone.Place = r.Where;
  zone.ZoneHours = r.Zone;
  zone.StartDate = zone.EndDate = date;
  // Says what a tz zone may fill in: the hours from UT only without --zone, and each coordinate
  // only when neither its own option nor --place gives it. With --zone +2 and --tz, for example,
  // the first flag is off.
  const ZoneFill fill{!o.Zone, true, true, !o.Latitude && !o.Place, !o.Longitude && !o.Place};
  r.Summer = ReadClockOptions(o.Clock, zone, fill, r.Notes);
  // Must come before everything computed below: the observer, the events and the lunation dates
  // would otherwise use the place and zone from before the fill.
  r.Where = zone.Place;
  r.Zone = zone.ZoneHours;

  // The fourth argument is the fraction of the day, 0 for 0h and 0.5 for noon. For 2000-01-01 the
  // two Julian Days are 2451544.5 and 2451545, and the Modified Julian Day at 0h is 51544.
  r.JulianDayMidnight = JulianDay(r.Day, r.Month, r.Year, 0, Gregorian);
  r.JulianDayNoon = JulianDay(r.Day, r.Month, r.Year, 0.5, Gregorian);
  r.ModifiedJulian = ModifiedJulianDay(r.Day, r.Month, r.Year, 0, Gregorian);
  r.Midnight = DayNumberOf(r.Day, r.Month, r.Year, 0, 0, 0, 0, Gregorian);
  r.Noon = DayNumberAtNoon(r.Day, r.Month, r.Year);
  r.Weekday = DayOfWeek(r.Day, r.Month, r.Year, Gregorian);
  // Both lists grow in step with Langs, since the text and the JSON read all three with one index.
  for (const LanguageChoice& l : r.Langs) {
    r.WeekdayNames.push_back(WeekdayName(r.Weekday, l.Id));
    r.RomanTexts.push_back(RomanDateText(r.Day, r.Month, r.Year, l.Id));
  }

  r.Place = MakeObserver(r.Noon, r.Where);
  r.Method = ParseMethod(o.Method);
  // The reference method works from the day number at noon. The precise one asks a day source that
  // is opened for this single date.
  if (r.Method == GenerationMethod::Reference) {
    r.Sun = ComputeDayEvents(r.Noon, tavren::Sun, r.Place, r.Zone);
    r.Moon = ComputeDayEvents(r.Noon, tavren::Moon, r.Place, r.Zone);
  } else {
    const std::unique_ptr<DaySource> exact =
        ViewDaySource(r.Method, ShownPlace{r.Where, r.Zone}, date, date);
    r.Sun = exact->Sun(date);
    // Only the rise and the set are filled, at the indexes the reference record uses for them.
    // Transit and the other events keep their initial values, and PreciseMoon is what keeps that
    // transit from being shown.
    const MoonRiseSet moon = MoonLineOf(*exact, date);
    r.Moon.Events[0] = moon.Rise;
    r.Moon.Events[1] = moon.Set;
  }
  // The lunation comes from the noon day number under either method; only its conversion to dates
  // depends on the zone.
  r.Lunation = tavren::Lunation(r.Noon);
  r.NewMoon = LocalMomentOf(r.Lunation.NewMoon, r.Zone);
  r.NextNewMoon = LocalMomentOf(r.Lunation.NextNewMoon, r.Zone);
  r.FullMoon = LocalMomentOf(r.Lunation.FullMoon, r.Zone);
  return r;
}

// ---- text ----

std::string MomentText(const LocalMoment& m) {
  return IsoDateText(m.Year, m.Month, m.Day) + " " + ClockText(m.Hour, m.Minute);
}

// Summer time that moves the clock, or null: without it every time is standard time.
const SummerTime* MovingSummer(const DayReport& r) {
  // Points into the report, so it must not outlive it. Null covers both no rules at all and rules
  // that leave the clock alone, so callers need a single test.
  return r.Summer && r.Summer->MovesClock() ? &*r.Summer : nullptr;
}

// The base to which minutes of standard time are added before asking the rules for an offset.
StandardMinute MidnightOf(const DayReport& r) {
  return StandardMinuteOf(std::chrono::year{r.Year} / r.Month / r.Day);
}

// "+2 h": the offset from UT that a clock time carries.
std::string OffsetText(const DayReport& r, int summerMinutes) {
  // The summer offset comes in minutes and the zone in hours: zone +1 with 60 minutes gives "UT +2
  // h".
  return "UT " + ZoneText(static_cast<Int16>(r.Zone + summerMinutes / 60)) + " h";
}

// The clock at `minutes` of standard time from 0h of the date, with the
// summer hour in force then.
struct ClockReading {
  // Offset is the summer part alone, in minutes; the zone's own hours are not in it.
  int Hour = 0, Minute = 0, Offset = 0;
};

// The rules are asked with the standard minute, not the clock's, so the answer is not ambiguous in
// the hour that repeats in autumn. 21:28 is minute 1288; with 60 added it is 1348, which reads
// 22:28. The hour is not carried into the next date: 23:30 gives 24:30.
ClockReading ClockAt(const DayReport& r, const SummerTime& summer, int minutes) {
  const int offset = summer.OffsetAt(MidnightOf(r) + minutes);
  const int clock = minutes + offset;
  return {clock / 60, clock % 60, offset};
}

// A lunation moment on the clock, carried over midnight when the summer hour does.
std::string ClockMomentText(const DayReport& r, const LocalMoment& m) {
  const SummerTime* summer = MovingSummer(r);
  if (!summer) return MomentText(m);
  // Goes through a running count of minutes so that the date can change with the hour: 30 June
  // 23:40 standard plus 60 minutes becomes 1 July 00:40.
  const StandardMinute standard =
      StandardMinuteOf(std::chrono::year{m.Year} / m.Month / m.Day) + m.Hour * 60 + m.Minute;
  const int offset = summer->OffsetAt(standard);
  const DaysAndMinute clock = SplitDays(standard + offset);
  const std::chrono::year_month_day date = DateOfDay(static_cast<int>(clock.Days));
  return IsoDate(date) + " " + ClockText(clock.Minute / 60, clock.Minute % 60) + "  " +
         OffsetText(r, offset);
}

// The transit was never computed when the rise search stopped in its first
// pass; the record then holds 0, which is no time.
bool TransitComputed(const DayEvents& events) {
  return events.Events[HorizonRiseEvent].Outcome == RiseSetOutcome::Settled || events.Transit != 0;
}

// Where the times come from: the reference method's iteration from 12h UT,
// or the precise sky of the date.
std::string MethodHeading(const DayReport& r) {
  if (r.Method == GenerationMethod::Precise) return "precise method (the sky of the date)";
  return "day number " + Shortest(r.Noon) + " (12h UT)";
}

bool PreciseMoon(const DayReport& r, const DayEvents& events) {
  // Compares addresses, so callers have to pass the report's own Moon record; a copy of it would
  // be taken for an ordinary one.
  return r.Method == GenerationMethod::Precise && &events == &r.Moon;
}

std::string TransitText(const DayReport& r, const DayEvents& events) {
  // Has to be tested first: a precise Moon with a settled rise would pass the next test, and its
  // unfilled transit would be printed as a time.
  if (PreciseMoon(r, events)) return "—  (the precise method gives the Moon's rise and set)";
  if (!TransitComputed(events)) return "—  (not computed: the body does not cross the horizon)";
  // Minutes are cut, not rounded: 13.87 h leaves 0.87 * 60 = 52.2 and shows 13:52.
  const double hour = std::trunc(events.Transit);
  const double minute = std::floor(60 * (events.Transit - hour));
  std::string text =
      Fixed(events.Transit) + " h  " + ClockText(static_cast<int>(hour), static_cast<int>(minute));
  if (const SummerTime* summer = MovingSummer(r)) {
    // Uses the cut minute shown before it, so the two times differ by exactly the offset: 13 * 60
    // + 52 = 832, and 60 more gives 14:52.
    const ClockReading clock = ClockAt(r, *summer, static_cast<int>(hour * 60 + minute));
    text += " standard, clock " + ClockText(clock.Hour, clock.Minute) + "  " +
            OffsetText(r, clock.Offset);
  }
  return text;
}

// Lists the first `count` events, one row each. Alignments, headings and cells are built
// separately and have to agree in number: 8 columns when summer time moves the clock, 6 when it
// does not.
std::string EventsText(const DayReport& r, const DayEvents& events, std::size_t count) {
  const SummerTime* summer = MovingSummer(r);
  using A = TextTable::Align;
  std::vector<A> aligns = {A::Right, A::Right, A::Left, A::Right, A::Right};
  std::vector<std::string> head = {"#", "Altitude", "Event", "Time (h)"};
  if (summer) {
    aligns.insert(aligns.end(), {A::Right, A::Left});
    // With summer time the fifth column, the event's own hour and minute, is headed Standard, and
    // Clock moves to the column after it.
    head.insert(head.end(), {"Standard", "Clock", "Offset"});
  } else {
    head.push_back("Clock");
  }
  aligns.push_back(A::Left);
  head.push_back("");
  TextTable table(aligns);
  table.AddRow(head);
  for (std::size_t i = 0; i < count; ++i) {
    const RiseSetEvent& e = events.Events[i];
    const std::string kind = IsRiseEvent(i) ? "rise" : "set";
    // The precise Moon's two events are for its upper limb with refraction, so the table of
    // altitudes does not apply to them.
    const std::string altitude =
        PreciseMoon(r, events) ? "limb -34'" : Shortest(DayEventAltitudes[i]) + "°";
    // Filled in as for a settled event; the other outcomes replace both with a dash below, as
    // their record holds no time to show.
    std::string time = Fixed(e.Time), clock = ClockText(e.Hour, e.Minute), note;
    switch (e.Outcome) {
      case RiseSetOutcome::Settled:
        // Time counts hours from 0h of the date and may fall outside it: -0.4 belongs to the day
        // before, 24.2 to the day after.
        if (e.Time < 0) note = "the day before";
        if (e.Time >= 24) note = "the day after";
        break;
      case RiseSetOutcome::AlwaysAbove:
      case RiseSetOutcome::AlwaysBelow:
        time = clock = "—";
        // Names the missing event and the altitude that is not crossed, for example "no set: above
        // limb -34' all day" for the precise Moon.
        note = "no " + kind + ": " +
               (e.Outcome == RiseSetOutcome::AlwaysAbove ? "above " : "below ") + altitude +
               " all day";
        break;
      case RiseSetOutcome::NotSettled:
        time = clock = "—";
        note = "no time: the iteration did not settle";
        break;
    }
    std::vector<std::string> row = {std::to_string(i), altitude, kind, time, clock};
    if (summer) {
      if (e.Outcome == RiseSetOutcome::Settled) {
        const ClockReading reading = ClockAt(r, *summer, e.Hour * 60 + e.Minute);
        row.insert(row.end(),
                   {ClockText(reading.Hour, reading.Minute), OffsetText(r, reading.Offset)});
      } else {
        // Without a time there is nothing to convert, but the two cells are still added so that
        // the note stays in the last column.
        row.insert(row.end(), {"—", ""});
      }
    }
    row.push_back(note);
    table.AddRow(row);
  }
  return table.Text("  ");
}

// What the times below mean: standard time, or clock times under the rules.
std::string ClockNote(const DayReport& r) {
  const std::string standard = "standard time, UT " + ZoneText(r.Zone) + " h";
  // Tells three cases apart: no rules given, rules that never move the clock, and rules that do.
  // The first two go with the tables without clock columns, so this has to keep in step with
  // MovingSummer.
  if (!r.Summer) {
    return "All times are " + standard +
           ": no summer hour is added (--tz, or --dst1 and --dst2, give clock times).\n";
  }
  if (!r.Summer->MovesClock())
    return "All times are " + standard + ": the rules leave the clock.\n";
  // Both changes of the year are read by index, so ChangesText must give at least two entries
  // whenever the rules move the clock.
  const std::vector<std::string> changes = r.Summer->ChangesText(r.Year);
  return "Clock times follow the rules (" + changes[0] + ", " + changes[1] +
         ") and say their offset; Standard is " + standard + ".\n";
}

// Only formats what ComputeDay stored, apart from clock times, which are derived here from the
// standard times and the rules.
std::string DayText(const DayReport& r) {
  std::ostringstream out;
  out << "Day " << IsoDateText(r.Year, r.Month, r.Day) << " (Gregorian) at "
      << PlaceText(r.Where.Latitude, 'N', 'S') << ", " << PlaceText(r.Where.Longitude, 'E', 'W')
      << ", zone " << ZoneText(r.Zone) << " h\n"
      << ClockNote(r) << "\n";

  TextTable facts({TextTable::Align::Left, TextTable::Align::Right, TextTable::Align::Left});
  facts.AddRow({"Julian Day, 0h UT", Fixed(r.JulianDayMidnight), "d"});
  facts.AddRow({"Julian Day, 12h UT", Fixed(r.JulianDayNoon), "d"});
  facts.AddRow({"Modified Julian Day, 0h UT", Fixed(r.ModifiedJulian), "d"});
  facts.AddRow({"Day number, 0h UT", Fixed(r.Midnight), "d"});
  facts.AddRow({"Day number, 12h UT", Fixed(r.Noon), "d"});
  facts.AddRow({"Day of week", std::to_string(r.Weekday), "(0 Sunday to 6 Saturday)"});
  out << facts.Text();

  TextTable names({TextTable::Align::Left, TextTable::Align::Left, TextTable::Align::Left});
  for (std::size_t i = 0; i < r.Langs.size(); ++i) {
    names.AddRow({std::string(r.Langs[i].Name), r.WeekdayNames[i], r.RomanTexts[i]});
  }
  out << "\nWeekday and Roman-style date\n" << names.Text("  ");

  out << "\nSun, " << MethodHeading(r) << ", times in zone " << ZoneText(r.Zone) << " h\n";
  out << "  Transit  " << TransitText(r, r.Sun) << "\n"
      << EventsText(r, r.Sun, r.Sun.Events.size());
  out << "\nMoon, " << MethodHeading(r) << ", times in zone " << ZoneText(r.Zone) << " h\n";
  // Two events under either method, because the precise one fills no more than the rise and the
  // set.
  out << "  Transit  " << TransitText(r, r.Moon) << "\n" << EventsText(r, r.Moon, 2);

  out << "\nLunation at day number " << Shortest(r.Noon) << " (12h UT), dates in zone "
      << ZoneText(r.Zone) << " h\n";
  TextTable moon({TextTable::Align::Left, TextTable::Align::Right, TextTable::Align::Left,
                  TextTable::Align::Left});
  // The last cell is empty because an age in days has no date; it is there to keep four cells in
  // each row.
  moon.AddRow({"Age", Fixed(r.Lunation.Age), "d", ""});
  moon.AddRow({"NewMoon", Fixed(r.Lunation.NewMoon), "JD", ClockMomentText(r, r.NewMoon)});
  moon.AddRow({"FullMoon", Fixed(r.Lunation.FullMoon), "JD", ClockMomentText(r, r.FullMoon)});
  moon.AddRow(
      {"NextNewMoon", Fixed(r.Lunation.NextNewMoon), "JD", ClockMomentText(r, r.NextNewMoon)});
  out << moon.Text("  ");
  return out.str();
}

// ---- JSON ----

Json MomentJson(const LocalMoment& m) {
  return {
      {"day", m.Day}, {"month", m.Month}, {"year", m.Year}, {"hour", m.Hour}, {"minute", m.Minute}};
}

Json EventsJson(const DayReport& r, const DayEvents& events, std::size_t count) {
  const SummerTime* summer = MovingSummer(r);
  Json list = Json::array();
  for (std::size_t i = 0; i < count; ++i) {
    const RiseSetEvent& event = events.Events[i];
    // The number behind the text table's "limb -34'" for the precise Moon: the standard refraction
    // with its sign turned, as the upper limb is seen on the horizon while it is still below it.
    Json e = {
        {"Altitude", PreciseMoon(r, events) ? -precise::StandardRefraction : DayEventAltitudes[i]},
        {"Rise", IsRiseEvent(i)}};
    e.update(ToJson(event));
    // Clock is added only for a settled event under rules that move the clock. Otherwise the key
    // is absent, not null, so a reader of the JSON has to test for it.
    if (summer && event.Outcome == RiseSetOutcome::Settled) {
      const ClockReading clock = ClockAt(r, *summer, event.Hour * 60 + event.Minute);
      // OffsetHours is the whole offset from UT: zone 1 with 60 summer minutes gives 2.
      e["Clock"] = {{"Hour", clock.Hour},
                    {"Minute", clock.Minute},
                    {"OffsetHours", r.Zone + clock.Offset / 60}};
    }
    list.push_back(std::move(e));
  }
  // Null says that the precise method has no transit for the Moon; a 0 there could be taken for
  // midnight.
  return {{"Transit", PreciseMoon(r, events) ? Json(nullptr) : Json(events.Transit)},
          {"Events", std::move(list)}};
}

// Null for standard time; else the year's changes, which the events' Clock follows.
Json DaylightSavingJson(const DayReport& r) {
  // Null means that no rules were given. Rules that leave the clock alone still give an object,
  // with MovesClock false.
  if (!r.Summer) return nullptr;
  return {{"MovesClock", r.Summer->MovesClock()}, {"Changes", r.Summer->ChangesText(r.Year)}};
}

std::string DayJson(const DayReport& r) {
  // Keyed by language name, so --lang leaves one key in each object rather than changing its
  // shape.
  Json weekdays = Json::object(), roman = Json::object();
  for (std::size_t i = 0; i < r.Langs.size(); ++i) {
    weekdays[std::string(r.Langs[i].Name)] = r.WeekdayNames[i];
    roman[std::string(r.Langs[i].Name)] = r.RomanTexts[i];
  }
  // The moments in LunationDates stay in the zone's standard time even when rules move the clock,
  // unlike the same moments in the text output.
  Json doc = {{"Date", IsoDateText(r.Year, r.Month, r.Day)},
              {"ZoneHours", r.Zone},
              {"Place", ToJson(r.Where)},
              {"JulianDay", r.JulianDayMidnight},
              {"JulianDayAtNoon", r.JulianDayNoon},
              {"ModifiedJulianDay", r.ModifiedJulian},
              {"DayNumber", r.Midnight},
              {"DayNumberAtNoon", r.Noon},
              {"DayOfWeek", r.Weekday},
              {"WeekdayName", weekdays},
              {"RomanDateText", roman},
              {"Observer", ToJson(r.Place)},
              {"DaylightSaving", DaylightSavingJson(r)},
              {"Sun", EventsJson(r, r.Sun, r.Sun.Events.size())},
              {"Moon", EventsJson(r, r.Moon, 2)},
              {"Lunation", ToJson(r.Lunation)},
              {"LunationDates",
               {{"NewMoon", MomentJson(r.NewMoon)},
                {"FullMoon", MomentJson(r.FullMoon)},
                {"NextNewMoon", MomentJson(r.NextNewMoon)}}}};
  // Only the precise method says so, so that the reference method's record stays as it was.
  if (r.Method == GenerationMethod::Precise) doc["Method"] = MethodName(r.Method);
  return doc.dump(2) + "\n";
}

}  // namespace

void AddDayCommand(CLI::App& app, const CliStreams& streams) {
  // The callback keeps its own share of the options, because it runs during the parse, when this
  // function has long returned.
  auto options = std::make_shared<DayOptions>();
  CLI::App* cmd = app.add_subcommand(
      "day",
      "Show a date's day numbers, weekday, Roman-style date, Sun and Moon events and lunation");
  cmd->add_option("DATE", options->Date, "The date, 2000-06-21 or 21-Jun-2000 (Gregorian)")
      ->required();
  cmd->add_option("--latitude", options->Latitude,
                  "The place's latitude (default \"41 23 N\"): " + LatitudeForms());
  cmd->add_option("--longitude", options->Longitude,
                  "The place's longitude (default \"2 11 E\"): " + LongitudeForms());
  cmd->add_option("--zone", options->Zone,
                  "Whole hours east of UT for the standard times (default +1)");
  cmd->add_option("--place", options->Place, PlaceOptionHelp);
  AddClockOptions(*cmd, options->Clock);
  cmd->add_option("--lang", options->Lang,
                  "Only this language for the names: ca, es or en (default all three)");
  cmd->add_option("--method", options->Method,
                  "The Sun's and the Moon's times: reference (the default, which keeps the output "
                  "as it always was) or precise (the sky: ERFA's positions, the Moon's upper limb "
                  "and refraction)");
  cmd->add_flag("--json", options->Json, "Print the result as JSON");
  cmd->footer(Examples(
      {"tavren-cli day 2025-06-21 --latitude \"60 10 N\" --longitude \"24 56 E\" --zone +2",
       "tavren-cli day 2025-07-03 --tz Europe/Madrid --method precise --lang en"}));
  cmd->callback([options, streams] {
    // The report is complete before the first write to standard output, so a refused option prints
    // no half result there.
    const DayReport report = ComputeDay(*options, streams.err);
    // Notes go to standard error, which leaves standard output valid JSON with --json; they do not
    // change the exit code.
    for (const std::string& note : report.Notes) streams.err << "tavren-cli: " << note << "\n";
    streams.out << (options->Json ? DayJson(report) : DayText(report));
  });
}

}  // namespace tavren
