// app/zones/: zones of the system's tz database turned into settings (this
// file). It may include what app/ holds, the libraries below and date-tz;
// never the command line, the plot or the window.
//
// A zone of the system's tz database (Debian's tzdata, read through date-tz
// from /usr/share/zoneinfo; nothing is ever downloaded) turned into what the
// file can hold: a standard offset in whole hours, two daylight-saving rule
// rows, the principal city's place, and the years 2000 to 2030 in which such
// rules miss the database's real change days. Every refusal is a ZoneError
// whose message names the zone and the problem.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings_text.h"
#include "datafile/settings.h"

namespace tavren {

// A zone the tz database cannot give, worded where it was found: Reason::
// Described, of Setting::Other until a front end says which setting gave
// the zone (--tz or --place).
class ZoneError : public SettingsError {
 public:
  explicit ZoneError(const std::string& message) : SettingsError(message) {}
  // `problem` of `setting` (Tz or City), named `name`: "name: problem".
  ZoneError(Setting setting, std::string_view name, const std::string& problem)
      : SettingsError({setting, SettingPart::Whole, Reason::Described, problem}, name) {}
};

// Years whose changes can be read. Debian's zone files hold explicit changes
// up to 2037; date-tz reads no rule beyond the last one and would report a
// later year without its daylight saving.
inline constexpr int FirstZoneYear = 1900;
inline constexpr int LastZoneYear = 2037;

// One change of the wall clock.
struct ClockChange {
  std::chrono::year_month_day Date;  // local date of the wall clock just before the change
  std::chrono::seconds At{};         // that wall clock's time of day, [0, 24 h)
  std::chrono::seconds New{};        // the time of day it shows just after, [0, 24 h)

  friend bool operator==(const ClockChange&, const ClockChange&) = default;
};

// What the database says about a zone in one calendar year.
struct ZoneYear {
  std::string Zone;
  int Year = 0;
  std::chrono::seconds StandardOffset{};  // east of UT; the smaller offset of the year
  std::vector<ClockChange> Changes;       // none or two, in time order
};

// A change of a zone's offset: the wall clock's change and the offsets, east
// of UT, before and after it.
struct OffsetChange {
  ClockChange Change;
  std::chrono::seconds Before{}, After{};
};

// The change at `instant`, the first second of the offset `after`.
OffsetChange ChangeAt(std::chrono::sys_seconds instant, std::chrono::seconds before,
                      std::chrono::seconds after);

// A zone's offset east of UT at a moment, as a browser's clock tells it.
using OffsetAt = std::function<std::chrono::seconds(std::chrono::sys_seconds)>;

// The changes of `offset` whose local date falls in the years first..last, in
// time order, each to the second: found six hours at a time, so two changes
// closer than that are missed.
std::vector<OffsetChange> OffsetChanges(const OffsetAt& offset, int first, int last);

// The year of `zone` from its changes in that year, in time order, and its
// offset on 1 July for a year without any; refused as ReadZoneYear refuses.
ZoneYear ZoneYearOf(std::string_view zone, int year, const std::vector<OffsetChange>& changes,
                    std::chrono::seconds julyOffset);

// Reads the year's changes (those whose Date falls in `year`). Throws
// ZoneError for a name the database does not know (suggesting close names), a
// year outside FirstZoneYear..LastZoneYear, and a year the two rules cannot
// describe: one change, more than two, or two that do not bring the clock
// back to the offset it started from.
ZoneYear ReadZoneYear(std::string_view zone, int year);

// The standard offset in whole hours, east of UT positive. Throws ZoneError
// when it is not a whole number of hours (Asia/Kolkata, +05:30).
Int16 ZoneHoursOf(const ZoneYear& zoneYear);

struct ZoneDstRules {
  // Row 0 the first change of the year, row 1 the second. A zone without a
  // change that year gets the window's default days with the same hour before
  // and after, so neither row moves the clock.
  std::array<ClockRule, 2> Rules{};
  bool MovesClock = false;
};

// The rule rows of the year's changes: the change's month, its weekday, the
// occurrence ("Last" when the day is one of the month's last seven, else
// first to fourth), the hour before and the hour after. Throws ZoneError when
// a change is not on the hour.
ZoneDstRules DeriveDstRules(const ZoneYear& zoneYear);

// A year 2000..2030 in which the database's changes differ from the rules'.
struct RuleMismatch {
  int Year = 0;
  std::vector<ClockChange> Database;  // in time order; empty when the clock stays
  std::vector<ClockChange> Rules;     // the rows that move the clock, in time order
};

// Every year 2000..2030 in which the two rules, read as the file reads them
// (NthWeekdayOfMonth), give other change days or hours than the database.
// Throws ZoneError for an unknown zone.
std::vector<RuleMismatch> RuleMismatches(std::string_view zone,
                                         const std::array<ClockRule, 2>& rules);

struct ZonePlace {
  std::string Latitude;   // "40 24 N", as --latitude takes it
  std::string Longitude;  // "3 41 W", as --longitude takes it
  tavren::Place Where;
  std::string Source;  // "Europe/Madrid in zone1970.tab"
};

// The zone's principal city from zone1970.tab, else zone.tab, looked up under
// the name and, for a link, under the zone it points to. Seconds of ISO 6709
// coordinates are rounded to the nearest minute, ties to even. Empty for a
// zone without a city (Etc/UTC). Throws ZoneError for a malformed coordinate.
std::optional<ZonePlace> PrincipalPlace(std::string_view zone);

// Whether two names of the database lead to one zone, a link (Europe/Kiev,
// US/Eastern) to the zone it names.
bool SameZone(std::string_view a, std::string_view b);

// Reads the database now, unless it is read already. Later reads share the one
// copy, also from several threads. Throws ZoneError when it cannot be read.
void LoadZoneDatabase();

// The names of the zones the database knows, links included, sorted.
std::vector<std::string> ZoneNames();

// Up to three zone names close to `text` (edit distance, any case, over the
// whole name or its city part), closest first.
std::vector<std::string> CloseZoneNames(std::string_view text);

// "2006-04-02 at 02:00 is 03:00".
std::string DescribeChange(const ClockChange& change);

// "02:00", or "23:45:16" when the seconds are not zero.
std::string DescribeTimeOfDay(std::chrono::seconds timeOfDay);

// "+05:30", "-03:00".
std::string DescribeOffset(std::chrono::seconds offset);

// A summary line and one line per mismatching year, for example
// "2006: database 2006-04-02 at 02:00 is 03:00, 2006-10-29 at 02:00 is 01:00;
// rules 2006-03-12 at 02:00 is 03:00, 2006-11-05 at 02:00 is 01:00".
std::vector<std::string> MismatchReport(const std::vector<RuleMismatch>& mismatches);

// One line on the mismatches of the years `first` to `last` (a file's range),
// or nothing when none of them misses: for one year its changes, "the rules
// miss the tz database's changes in 2006: database ...; rules ...", for more
// the years and the command that lists them for `zone`.
std::optional<std::string> MismatchNote(const std::vector<RuleMismatch>& mismatches,
                                        std::string_view zone, int first, int last);

// The settings a zone fills: those the user did not give.
struct ZoneFill {
  bool ZoneHours = true;
  bool DstRule0 = true;
  bool DstRule1 = true;
  bool Latitude = true;
  bool Longitude = true;
};

// Fills the chosen settings from the zone, its offset and rules taken from the
// year of settings.StartDate, and returns notes for the user: the place, zone
// and rules filled and, when the daylight-saving block is wanted, MismatchNote
// on the years of StartDate to EndDate in which the run's rules (given or
// filled) miss the database.
// Rules are not derived when that block is not wanted. Throws ZoneError as the
// functions above do, and when a place is to be filled for a zone without a
// principal city.
std::vector<std::string> ApplyZone(GenerationSettings& settings, std::string_view zone,
                                   const ZoneFill& fill);

// Fills the zone (`zoneHours`) and the rule rows asked for from the year's
// changes, and returns the notes ApplyZone gives for them.
std::vector<std::string> FillFromZoneYear(GenerationSettings& settings, const ZoneYear& zoneYear,
                                          bool zoneHours, bool rule0, bool rule1);

// "Asia/Tokyo has no daylight saving in 2024: both rules leave the clock as it is".
std::string NoDaylightSavingNote(const ZoneYear& zoneYear);

}  // namespace tavren
