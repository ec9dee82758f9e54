// tavren-cli year: the calendar cycles, Easter and the Sun's 30-degree moments
// of one year.
#include <array>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/cli_commands.h"
#include "app/cli/report.h"
#include "app/cli/summer_time.h"
#include "app/day_sources.h"
#include "app/generation.h"
#include "app/settings_text.h"
#include "calendar/daynumber.h"
#include "calendar/rules.h"
#include "datafile/block_values.h"
#include "datafile/layout.h"
#include "datafile/signs_block.h"

namespace tavren {

namespace {

// The years every value of the command is served for: from 0, below which
// the cycles leave their ranges, to the last year whose Julian weekdays fit
// the 16-bit sum (the Gregorian ones reach 26189).
constexpr int FirstYear = 0;
constexpr int LastYear = 26163;

struct YearOptions {
  std::string Year;
  std::optional<std::string> Zone;
  std::string Method = "reference";
  ClockOptions Clock;
  bool Json = false;
};

struct EasterDay {
  Int16 Day = 0, Month = 0;
};

// Ut and Zoned come from one search. Settled is false when that search reported Failed; the
// moments are then still filled and shown, with a remark.
struct SunMoment {
  double TargetLongitude = 0;
  DayNumber Start = 0;
  SignMoment Ut, Zoned;
  bool Settled = true;
};

// ComputeYear fills this once, and YearText and YearJson only read it. When MomentsUnavailable
// holds a text, Moments may be filled in part or not at all, so both writers test that text before
// they read the array.
struct YearReport {
  Int16 Year = 0, Zone = 0;
  GenerationMethod Method = GenerationMethod::Reference;
  bool Leap = false;
  Int16 Golden = 0, Solar = 0, EpactGregorian = 0, EpactJulian = 0;
  EasterDay EasterGregorian, EasterJulian;
  std::string SameYears;
  std::array<SunMoment, SignsPerYear> Moments;
  std::string MomentsUnavailable;    // why, when the moments cannot be given
  std::optional<SummerTime> Summer;  // the clock's rules, when given
  std::vector<std::string> Notes;    // of --tz, for stderr
};

// EasterDate hands back day and month through its arguments. `gregorian` takes the constant
// Gregorian or Julian, and the date is one of the calendar asked for.
EasterDay Easter(Int16 year, Int16 gregorian) {
  EasterDay e;
  EasterDate(year, e.Day, e.Month, gregorian);
  return e;
}

YearReport ComputeYear(const YearOptions& o) {
  YearReport r;
  r.Year = ParseWholeNumber(o.Year, Setting::Other, "YEAR");
  // Checked before any reckoning, since the calls below work with 16-bit years and sums.
  if (r.Year < FirstYear || r.Year > LastYear) {
    throw SettingsError("YEAR: " + std::to_string(r.Year) + " is outside the years served, " +
                        std::to_string(FirstYear) + " to " + std::to_string(LastYear) +
                        " (the 16-bit range of the weekday and Easter reckoning in both "
                        "calendars)");
  }
  r.Zone = o.Zone ? ParseZoneHours(*o.Zone) : DefaultGenerationSettings().ZoneHours;
  GenerationSettings zone = DefaultGenerationSettings();
  zone.ZoneHours = r.Zone;
  zone.StartDate = std::chrono::year{r.Year} / std::chrono::January / 1;
  zone.EndDate = std::chrono::year{r.Year} / std::chrono::December / 31;
  // ReadClockOptions may replace zone.ZoneHours, and so r.Zone is read back from zone on the next
  // line. The first ZoneFill flag is set only when --zone was not given. The start and end dates
  // above span the whole of the year asked for.
  r.Summer = ReadClockOptions(o.Clock, zone, ZoneFill{!o.Zone, true, true, false, false}, r.Notes);
  r.Zone = zone.ZoneHours;
  r.Method = ParseMethod(o.Method);

  r.Leap = IsLeapYear(r.Year);
  r.Golden = GoldenNumber(r.Year);
  r.Solar = SolarCycle(r.Year);
  r.EpactGregorian = Epact(r.Year, Gregorian);
  r.EpactJulian = Epact(r.Year, Julian);
  r.EasterGregorian = Easter(r.Year, Gregorian);
  r.EasterJulian = Easter(r.Year, Julian);
  r.SameYears = SameCalendarYears(r.Year);

  const std::unique_ptr<DaySource> searches = SearchDaySource(r.Method);
  // Ends early once a reason is recorded, which is how the second catch below stops the loop
  // without a break.
  for (int k = 0; k < SignsPerYear && r.MomentsUnavailable.empty(); ++k) {
    SunMoment& m = r.Moments[k];
    // k = 0 is 0 degrees searched from 1 March, k = 3 is 90 degrees from 1 June, and k = 11 is 330
    // degrees from month 14, 1 February of the next year. So each search starts some weeks before
    // the Sun gets there.
    m.TargetLongitude = 30.0 * k;
    // Months 13 and 14 are January and February of the next year.
    m.Start = DayNumberAtNoon(1, k + 3, r.Year);
    // Both moments of one search: the zone moves the minutes only.
    const SunLongitudeSearch end = searches->SunLongitudeFrom(m.Start, m.TargetLongitude);
    m.Settled = !end.Failed;
    const auto moment = [&](Int16 zoneHours) {
      return SignMomentOf(end, m.TargetLongitude, zoneHours);
    };
    // Tried with zone 0 first to keep two causes apart: a failure here lies in the day number,
    // while one in the second try, after this one passed, comes from the minutes the zone adds.
    try {
      m.Ut = moment(0);
    } catch (const BlockError&) {
      r.MomentsUnavailable =
          "they are 16-bit day numbers, which reach from 15 April 1910 to "
          "16 September 2089";
      break;
    }
    try {
      m.Zoned = moment(r.Zone);
    } catch (const BlockError&) {
      r.MomentsUnavailable = "with zone " + ZoneText(r.Zone) +
                             " h the minutes (UT minutes plus 60 a zone hour) leave 16 bits";
    }
  }
  return r;
}

// The civil date and clock of `minutes` after 0h of day number `day`, carried
// into the neighbouring days when they fall outside 0..1439.
std::string MomentText(Int16 day, Int16 minutes) {
  // Minutes of -30 split into -1 day and minute 1410, which is 23:30 of the day before; 1500 give
  // the next day at 01:00.
  const DaysAndMinute split = SplitDays(minutes);
  return DateOfDayNumber(day + static_cast<int>(split.Days)) + " " +
         ClockText(split.Minute / 60, split.Minute % 60);
}

// The summer hours in minutes at a moment of the zone's standard time.
int SummerMinutes(const YearReport& r, const SignMoment& m) {
  // Missing rules and rules that leave the clock alone both count as no summer time.
  if (!r.Summer || !r.Summer->MovesClock()) return 0;
  // Day and minutes are joined into one count of minutes, which needs more than 16 bits: day 30000
  // alone gives 43200000.
  return r.Summer->OffsetAt(StandardMinute{m.Day} * MinutesPerDay + m.Minutes);
}

// The moment on the clock and the offset it carries: "2025-06-21 04:27  UT +2 h".
std::string ClockMomentText(const YearReport& r, const SignMoment& m) {
  // The summer minutes go on top of the zoned ones, and MomentText carries any excess into the
  // next day. For the example above, 207 minutes in zone +1 plus 60 give 267, which is 04:27, and
  // the offset becomes 1 + 60 / 60 = 2.
  const int summer = SummerMinutes(r, m);
  return MomentText(m.Day, static_cast<Int16>(m.Minutes + summer)) + "  UT " +
         ZoneText(static_cast<Int16>(r.Zone + summer / 60)) + " h";
}

std::string ClockNote(const YearReport& r) {
  const std::string standard = "zone " + ZoneText(r.Zone) + " h is standard time";
  if (!r.Summer) return standard + ": no summer hour is added (--tz, or --dst1 and --dst2, add it)";
  if (!r.Summer->MovesClock()) return standard + ": the rules leave the clock";
  // Relies on ChangesText giving at least two entries for rules that move the clock.
  const std::vector<std::string> changes = r.Summer->ChangesText(r.Year);
  return standard + "; Clock follows the rules (" + changes[0] + ", " + changes[1] + ")";
}

std::string EasterText(const EasterDay& e, Int16 year) { return IsoDateText(year, e.Month, e.Day); }

std::string YearText(const YearReport& r) {
  std::ostringstream out;
  out << "Year " << r.Year << "\n\n";
  TextTable facts({TextTable::Align::Left, TextTable::Align::Right, TextTable::Align::Left});
  facts.AddRow({"IsLeapYear", r.Leap ? "yes" : "no", ""});
  facts.AddRow({"GoldenNumber", std::to_string(r.Golden), ""});
  facts.AddRow({"SolarCycle", std::to_string(r.Solar), ""});
  facts.AddRow({"Epact, Gregorian", std::to_string(r.EpactGregorian),
                r.EpactGregorian == 30 ? "(30: the zero epact)" : ""});
  facts.AddRow({"Epact, Julian", std::to_string(r.EpactJulian), ""});
  facts.AddRow({"EasterDate, Gregorian", EasterText(r.EasterGregorian, r.Year), ""});
  facts.AddRow(
      {"EasterDate, Julian", EasterText(r.EasterJulian, r.Year), "(a Julian calendar date)"});
  facts.AddRow({"SameCalendarYears", r.SameYears.empty() ? "—" : r.SameYears, ""});
  out << facts.Text();

  out << "\nSun at each multiple of 30 degrees of "
      << (r.Method == GenerationMethod::Precise ? "apparent ecliptic longitude (precise method)"
                                                : "ecliptic longitude")
      << ", March " << r.Year << " to February " << r.Year + 1 << "; " << ClockNote(r) << "\n";
  // Returns before the table is built, since Moments is not complete in this case.
  if (!r.MomentsUnavailable.empty()) {
    out << "  not available: " << r.MomentsUnavailable << "\n";
    return out.str();
  }
  const std::string zone = "zone " + ZoneText(r.Zone) + " h";
  using A = TextTable::Align;
  // The Clock column exists only when the rules move the clock. The same flag has to guard aligns,
  // head and each row, and the column must come before the last, unnamed one, or the cells slip
  // out of line.
  const bool clock = r.Summer && r.Summer->MovesClock();
  std::vector<A> aligns = {A::Right, A::Right, A::Right, A::Right, A::Left, A::Right, A::Left};
  std::vector<std::string> head = {"Longitude", "Search from",     "Day", "Minutes UT",
                                   "UT",        "Minutes " + zone, zone};
  if (clock) {
    aligns.push_back(A::Left);
    head.push_back("Clock");
  }
  aligns.push_back(A::Left);
  head.push_back("");
  TextTable table(aligns);
  table.AddRow(head);
  for (const SunMoment& m : r.Moments) {
    std::vector<std::string> row = {Shortest(m.TargetLongitude) + "°",
                                    Shortest(m.Start),
                                    std::to_string(m.Ut.Day),
                                    std::to_string(m.Ut.Minutes),
                                    MomentText(m.Ut.Day, m.Ut.Minutes),
                                    std::to_string(m.Zoned.Minutes),
                                    MomentText(m.Zoned.Day, m.Zoned.Minutes)};
    if (clock) row.push_back(ClockMomentText(r, m.Zoned));
    // The unnamed last column stays empty unless the search did not settle.
    row.push_back(m.Settled ? "" : "not settled in " + std::to_string(SignSearchSteps) + " steps");
    table.AddRow(row);
  }
  out << table.Text("  ");
  return out.str();
}

Json EasterJson(const EasterDay& e) { return {{"day", e.Day}, {"month", e.Month}}; }

Json MomentJson(const SignMoment& m) { return {{"Day", m.Day}, {"Minutes", m.Minutes}}; }

std::string YearJson(const YearReport& r) {
  // Stays null when the moments are unavailable, so a reader can tell that from an empty array;
  // the reason then follows in SunLongitudesUnavailable.
  Json moments = nullptr;
  if (r.MomentsUnavailable.empty()) {
    moments = Json::array();
    for (const SunMoment& m : r.Moments) {
      Json moment = {{"TargetLongitude", m.TargetLongitude},
                     {"Start", m.Start},
                     {"UT", MomentJson(m.Ut)},
                     {"Zone", MomentJson(m.Zoned)},
                     {"Settled", m.Settled}};
      if (r.Summer && r.Summer->MovesClock()) {
        const int summer = SummerMinutes(r, m.Zoned);
        // Unlike the text, this does not carry into the next day: Zoned minutes of 1410 plus 60
        // give 1470 beside the unchanged Day.
        moment["Clock"] = {{"Day", m.Zoned.Day},
                           {"Minutes", m.Zoned.Minutes + summer},
                           {"OffsetHours", r.Zone + summer / 60}};
      }
      moments.push_back(std::move(moment));
    }
  }
  // SameCalendarYears is passed on as it is, empty text included, where the table prints a dash.
  // DaylightSaving is null without clock rules, which differs from rules whose MovesClock is
  // false.
  Json doc = {
      {"Year", r.Year},
      {"ZoneHours", r.Zone},
      {"IsLeapYear", r.Leap},
      {"GoldenNumber", r.Golden},
      {"SolarCycle", r.Solar},
      {"Epact", {{"Gregorian", r.EpactGregorian}, {"Julian", r.EpactJulian}}},
      {"EasterDate",
       {{"Gregorian", EasterJson(r.EasterGregorian)}, {"Julian", EasterJson(r.EasterJulian)}}},
      {"SameCalendarYears", r.SameYears},
      {"DaylightSaving", r.Summer ? Json{{"MovesClock", r.Summer->MovesClock()},
                                         {"Changes", r.Summer->ChangesText(r.Year)}}
                                  : Json(nullptr)},
      {"SunLongitudes", moments}};
  if (!r.MomentsUnavailable.empty()) doc["SunLongitudesUnavailable"] = r.MomentsUnavailable;
  // Only the precise method says so, so that the reference method's record stays as it was.
  if (r.Method == GenerationMethod::Precise) doc["Method"] = MethodName(r.Method);
  return doc.dump(2) + "\n";
}

}  // namespace

void AddYearCommand(CLI::App& app, const CliStreams& streams) {
  // CLI11 fills this after the function has returned, so the callback holds a share of it.
  auto options = std::make_shared<YearOptions>();
  CLI::App* cmd = app.add_subcommand(
      "year", "Show a year's cycles, epacts, Easter and the Sun's 30-degree moments");
  // The range in this text is written out by hand and has to follow FirstYear and LastYear.
  cmd->add_option("YEAR", options->Year, "The year, 0 to 26163")->required();
  cmd->add_option("--zone", options->Zone,
                  "Whole hours east of UT for the Sun's moments in standard time (default +1)");
  AddClockOptions(*cmd, options->Clock, /*hasPlace=*/false);
  cmd->add_option("--method", options->Method,
                  "The Sun's moments: reference (the default, which keeps the output as it always "
                  "was) or precise (its apparent longitude, to the second)");
  cmd->add_flag("--json", options->Json, "Print the result as JSON");
  cmd->footer(Examples({"tavren-cli year 2025 --zone +1",
                        "tavren-cli year 2025 --tz Europe/Madrid --method precise"}));
  cmd->callback([options, streams] {
    // The whole report is worked out before the first output, so an error there leaves both
    // streams untouched. Notes go to the error stream, which keeps the JSON on the other one
    // readable by programs.
    const YearReport report = ComputeYear(*options);
    for (const std::string& note : report.Notes) streams.err << "tavren-cli: " << note << "\n";
    streams.out << (options->Json ? YearJson(report) : YearText(report));
  });
}

}  // namespace tavren
