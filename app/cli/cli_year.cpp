// tavren-cli year: the calendar cycles, Easter and the Sun's 30-degree moments
// of one year.
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/cli_commands.h"
#include "app/cli/report.h"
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
  bool Json = false;
};

struct EasterDay {
  Int16 Day = 0, Month = 0;
};

struct SunMoment {
  double TargetLongitude = 0;
  DayNumber Start = 0;
  SignMoment Ut, Zoned;
  bool Settled = true;
};

struct YearReport {
  Int16 Year = 0, Zone = 0;
  bool Leap = false;
  Int16 Golden = 0, Solar = 0, EpactGregorian = 0, EpactJulian = 0;
  EasterDay EasterGregorian, EasterJulian;
  std::string SameYears;
  std::array<SunMoment, SignsPerYear> Moments;
  std::string MomentsUnavailable;  // why, when the moments cannot be given
};

EasterDay Easter(Int16 year, Int16 gregorian) {
  EasterDay e;
  EasterDate(year, e.Day, e.Month, gregorian);
  return e;
}

YearReport ComputeYear(const YearOptions& o) {
  YearReport r;
  r.Year = ParseWholeNumber(o.Year, "YEAR");
  if (r.Year < FirstYear || r.Year > LastYear) {
    throw SettingsError("YEAR: " + std::to_string(r.Year) + " is outside the years served, " +
                        std::to_string(FirstYear) + " to " + std::to_string(LastYear) +
                        " (the 16-bit range of the weekday and Easter reckoning in both "
                        "calendars)");
  }
  r.Zone = o.Zone ? ParseZoneHours(*o.Zone, "--zone") : DefaultGenerationSettings().ZoneHours;
  if (r.Zone * 60 < Int16Min || r.Zone * 60 > Int16Max) {
    throw SettingsError("--zone: " + std::to_string(r.Zone) +
                        " hours is too large a zone (its minutes leave 16 bits)");
  }

  r.Leap = IsLeapYear(r.Year);
  r.Golden = GoldenNumber(r.Year);
  r.Solar = SolarCycle(r.Year);
  r.EpactGregorian = Epact(r.Year, Gregorian);
  r.EpactJulian = Epact(r.Year, Julian);
  r.EasterGregorian = Easter(r.Year, Gregorian);
  r.EasterJulian = Easter(r.Year, Julian);
  r.SameYears = SameCalendarYears(r.Year);

  for (int k = 0; k < SignsPerYear && r.MomentsUnavailable.empty(); ++k) {
    SunMoment& m = r.Moments[k];
    m.TargetLongitude = 30.0 * k;
    // Months 13 and 14 are January and February of the next year.
    m.Start = DayNumberAtNoon(1, k + 3, r.Year);
    const auto failed = [&m](const SignSearchFailure&) { m.Settled = false; };
    try {
      m.Ut = FindSunLongitude(m.Start, m.TargetLongitude, 0, failed, r.Year);
    } catch (const BlockError&) {
      r.MomentsUnavailable =
          "they are 16-bit day numbers, which reach from 15 April 1910 to "
          "16 September 2089";
      break;
    }
    try {
      m.Zoned = FindSunLongitude(m.Start, m.TargetLongitude, r.Zone, failed, r.Year);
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
  const int dayShift = static_cast<int>(std::floor(minutes / 1440.0));
  const int rest = minutes - 1440 * dayShift;
  return DateOfDayNumber(day + dayShift) + " " + ClockText(rest / 60, rest % 60);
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

  out << "\nSun at each multiple of 30 degrees of ecliptic longitude, March " << r.Year
      << " to February " << r.Year + 1 << "\n";
  if (!r.MomentsUnavailable.empty()) {
    out << "  not available: " << r.MomentsUnavailable << "\n";
    return out.str();
  }
  const std::string zone = "zone " + ZoneText(r.Zone) + " h";
  using A = TextTable::Align;
  TextTable table({A::Right, A::Right, A::Right, A::Right, A::Left, A::Right, A::Left, A::Left});
  table.AddRow(
      {"Longitude", "Search from", "Day", "Minutes UT", "UT", "Minutes " + zone, zone, ""});
  for (const SunMoment& m : r.Moments) {
    table.AddRow({Shortest(m.TargetLongitude) + "°", Shortest(m.Start), std::to_string(m.Ut.Day),
                  std::to_string(m.Ut.Minutes), MomentText(m.Ut.Day, m.Ut.Minutes),
                  std::to_string(m.Zoned.Minutes), MomentText(m.Zoned.Day, m.Zoned.Minutes),
                  m.Settled ? "" : "not settled in 500 steps"});
  }
  out << table.Text("  ");
  return out.str();
}

Json EasterJson(const EasterDay& e) { return {{"day", e.Day}, {"month", e.Month}}; }

Json MomentJson(const SignMoment& m) { return {{"Day", m.Day}, {"Minutes", m.Minutes}}; }

std::string YearJson(const YearReport& r) {
  Json moments = nullptr;
  if (r.MomentsUnavailable.empty()) {
    moments = Json::array();
    for (const SunMoment& m : r.Moments) {
      moments.push_back({{"TargetLongitude", m.TargetLongitude},
                         {"Start", m.Start},
                         {"UT", MomentJson(m.Ut)},
                         {"Zone", MomentJson(m.Zoned)},
                         {"Settled", m.Settled}});
    }
  }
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
      {"SunLongitudes", moments}};
  if (!r.MomentsUnavailable.empty()) doc["SunLongitudesUnavailable"] = r.MomentsUnavailable;
  return doc.dump(2) + "\n";
}

}  // namespace

void AddYearCommand(CLI::App& app, const CliStreams& streams) {
  auto options = std::make_shared<YearOptions>();
  CLI::App* cmd = app.add_subcommand(
      "year", "Show a year's cycles, epacts, Easter and the Sun's 30-degree moments");
  cmd->add_option("YEAR", options->Year, "The year, 0 to 26163")->required();
  cmd->add_option("--zone", options->Zone,
                  "Whole hours east of UT for the Sun's moments (default +1)");
  cmd->add_flag("--json", options->Json, "Print the result as JSON");
  cmd->callback([options, streams] {
    const YearReport report = ComputeYear(*options);
    streams.out << (options->Json ? YearJson(report) : YearText(report));
  });
}

}  // namespace tavren
