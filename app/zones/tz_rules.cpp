#include "app/zones/tz_rules.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <utility>

#include "app/config_file.h"
#include "app/generation.h"
#include "app/program_folder.h"
#include "app/zones/internal/tz_database.h"
#include "calendar/numbers.h"
#include "datafile/dst_block.h"
#include "datafile/layout.h"

// Null where the program does not link the database in.
extern "C" const tavren::TzDatabase* tavren_tz_database() __attribute__((weak));

namespace tavren {

namespace ch = std::chrono;
using namespace std::chrono_literals;

namespace {

// Where Debian's date-tz (built with USE_OS_TZDB) finds the compiled zones;
// the tables of principal cities lie beside them.
const std::filesystem::path ZoneInfoFolder = "/usr/share/zoneinfo";

// date-tz opens the database's files itself, waiting on a FIFO and reading
// any size; each one it is about to open is looked at first as a
// configuration file is read, and refused as one.
void CheckDatabaseFile(const std::filesystem::path& file) {
  if (const ConfigFile read = ReadConfigFile(file); !read.Refusal.empty())
    throw ZoneError("the tz database's " + file.string() + " cannot be read: " + read.Refusal);
}

// The text of zone1970.tab or zone.tab; empty when it is missing.
std::string TableText(const std::string& table) {
  const std::filesystem::path file = ZoneInfoFolder / table;
  CheckDatabaseFile(file);
  return ReadConfigFile(file).Text.value_or("");
}

// The database linked in (the window, the tests), or else the module beside
// tavren-cli in its build folder or where it is installed.
const TzDatabase& Module() {
  static const TzDatabase* const module = [] {
    if (tavren_tz_database) return tavren_tz_database();
    const std::optional<std::filesystem::path> folder = FoundProgramFolder();
    if (!folder)
      throw ZoneError("the zone module cannot be found: the system names no program file");
    std::string why;
    for (const std::filesystem::path& file :
         {*folder / "tavren-tz.so", *folder / TAVREN_TZ_MODULE_FOLDER / "tavren-tz.so"}) {
      // Never unloaded: the database it reads lives until the program ends.
      void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (void* entry = handle ? ::dlsym(handle, "tavren_tz_database") : nullptr) {
        return reinterpret_cast<const TzDatabase* (*)()>(entry)();
      }
      why += (why.empty() ? "" : "; ") + std::string(::dlerror());
    }
    throw ZoneError("the zones' module cannot be loaded (is Tavren installed whole?): " + why);
  }();
  return *module;
}

// date-tz's words in a ZoneError that says where it read.
template <typename Call>
auto FromDatabase(const Call& call) {
  try {
    return call(Module());
  } catch (const ZoneError&) {
    throw;
  } catch (const std::exception& e) {
    throw ZoneError("the tz database in " + ZoneInfoFolder.string() +
                    " cannot be read (is Debian's tzdata installed?): " + e.what());
  }
}

const std::vector<std::string>& DatabaseNames() {
  // Before the one time date-tz reads it.
  [[maybe_unused]] static const bool checked =
      (CheckDatabaseFile(ZoneInfoFolder / "leapseconds"), true);
  static const std::vector<std::string> names =
      FromDatabase([](const TzDatabase& db) { return db.ZoneNames(); });
  return names;
}

// "; did you mean A, B or C?", or `none` without a close name.
std::string DidYouMean(const std::vector<std::string>& close, const std::string& none) {
  if (close.empty()) return none;
  std::string text = "; did you mean ";
  for (std::size_t i = 0; i < close.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == close.size() ? " or " : ", ") + close[i];
  }
  return text + "?";
}

// The zone's name as the database holds it, its file looked at first.
const std::string& FindZone(std::string_view name) {
  for (const std::string& zone : DatabaseNames()) {
    if (zone != name) continue;
    CheckDatabaseFile(ZoneInfoFolder / zone);
    return zone;
  }
  throw ZoneError(
      Quoted(name) + " is not a zone of the tz database" +
      DidYouMean(CloseZoneNames(name), " (no close name; zones are named like Europe/Madrid)"));
}

// The changes of the offset whose local date falls in first..last. The
// database may also mark changes of name or of the daylight flag alone; the
// clock does not move there, so they are passed over.
std::vector<OffsetChange> Transitions(const std::string& zone, int first, int last) {
  // Two days either side catch every change whose local date is in range.
  const ch::sys_seconds from = ch::sys_days{ch::year{first} / 1 / 1} - ch::days{2};
  const ch::sys_seconds to = ch::sys_days{ch::year{last + 1} / 1 / 1} + ch::days{2};
  std::vector<OffsetChange> out;
  for (const OffsetStep& step :
       FromDatabase([&](const TzDatabase& db) { return db.Steps(zone, from, to); })) {
    const OffsetChange change = ChangeAt(step.Instant, step.Before, step.After);
    const int y = static_cast<int>(change.Change.Date.year());
    if (y >= first && y <= last) out.push_back(change);
  }
  return out;
}

// Puts a rule into the same form as a database change, so that RuleMismatches can compare the two
// lists with ==.
ClockChange RuleChange(const ClockRule& rule, int year) {
  return {rule.ChangeDate(year), ch::hours{rule.Hour}, ch::hours{rule.NewHour}};
}

// Orders by date, then by the time before the change; the new time plays no part.
bool EarlierChange(const ClockChange& a, const ClockChange& b) {
  const ch::sys_days da{a.Date}, db{b.Date};
  return da != db ? da < db : a.At < b.At;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Takes what follows the last slash, or the whole name without one:
// "America/Argentina/Buenos_Aires" gives "Buenos_Aires". The result is a view into the argument,
// which must outlive it.
std::string_view CityPart(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// One ISO 6709 angle, "+4024" or "-0740023": sign, `degreeDigits` digits of
// degrees, two of minutes and optionally two of seconds, as "40 24 N".
std::optional<std::string> PlaceText(std::string_view coordinate, std::size_t degreeDigits,
                                     char positive, char negative) {
  // One sign plus the digits: 5 or 7 characters for a latitude, 6 or 8 for a longitude. With the
  // digit check below, this ensures that std::stoi gets only short runs of digits and cannot
  // throw.
  if (coordinate.size() != degreeDigits + 3 && coordinate.size() != degreeDigits + 5) {
    return std::nullopt;
  }
  if (coordinate[0] != '+' && coordinate[0] != '-') return std::nullopt;
  for (const char c : coordinate.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t count) {
    return std::stoi(std::string(coordinate.substr(at, count)));
  };
  int degrees = number(1, degreeDigits);
  const int minutes = number(1 + degreeDigits, 2);
  const int seconds = coordinate.size() == degreeDigits + 5 ? number(3 + degreeDigits, 2) : 0;
  int rounded = static_cast<int>(RoundHalfEven((minutes * 60 + seconds) / 60.0));
  // Rounding can fill up the minute: 59' 30" is 59.5, a tie that goes to the even 60, and must
  // become the next full degree with 0 minutes.
  if (rounded == 60) {
    ++degrees;
    rounded = 0;
  }
  return std::to_string(degrees) + " " + std::to_string(rounded) + " " +
         (coordinate[0] == '-' ? negative : positive);
}

// The tab-separated columns of a line of zone1970.tab or zone.tab; none for
// a comment or a blank line.
std::vector<std::string> TableFields(const std::string& line) {
  std::vector<std::string> fields;
  if (line.empty() || line[0] == '#') return fields;
  std::istringstream columns(line);
  for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
  return fields;
}

std::optional<ZonePlace> FindInTable(const std::string& table, const std::string& name) {
  std::istringstream in(TableText(table));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::vector<std::string> fields = TableFields(line);
    if (fields.size() < 3 || fields[2] != name) continue;
    const std::string& coordinates = fields[1];
    const std::size_t split = coordinates.find_first_of("+-", 1);
    std::optional<std::string> latitude, longitude;
    if (split != std::string::npos) {
      latitude = PlaceText(std::string_view(coordinates).substr(0, split), 2, 'N', 'S');
      longitude = PlaceText(std::string_view(coordinates).substr(split), 3, 'E', 'W');
    }
    if (!latitude || !longitude) {
      throw ZoneError(table + " line " + std::to_string(number) + ": the coordinates " +
                      Quoted(coordinates) + " of " + name +
                      " are not ±DDMM±DDDMM or ±DDMMSS±DDDMMSS");
    }
    return ZonePlace{*latitude,
                     *longitude,
                     {ParsePlaceAngle(*latitude, Setting::Latitude),
                      ParsePlaceAngle(*longitude, Setting::Longitude)},
                     name + " in " + table};
  }
  return std::nullopt;
}

// The zone a link such as US/Eastern points to; the name itself otherwise.
std::string TargetName(std::string_view zone) {
  std::error_code error;
  // The folder is resolved as well, since the target is resolved: were the folder itself a
  // symbolic link, the relative path would otherwise lead out of it.
  const std::filesystem::path folder = std::filesystem::canonical(ZoneInfoFolder, error);
  if (error) return std::string(zone);
  const std::filesystem::path target =
      std::filesystem::canonical(folder / std::string(zone), error);
  if (error) return std::string(zone);
  const std::filesystem::path relative = target.lexically_relative(folder);
  // A target outside the zone folder has no zone name, so the given name is kept.
  if (relative.empty() || *relative.begin() == "..") return std::string(zone);
  return relative.generic_string();
}

}  // namespace

ZoneYear ReadZoneYear(std::string_view zone, int year) {
  const std::string& tz = FindZone(zone);
  if (year < FirstZoneYear || year > LastZoneYear) {
    throw ZoneError(std::string(zone) + ": the year " + std::to_string(year) + " is outside " +
                    std::to_string(FirstZoneYear) + " to " + std::to_string(LastZoneYear) +
                    ", the years the tz database holds changes for");
  }
  return ZoneYearOf(zone, year, Transitions(tz, year, year),
                    FromDatabase([&](const TzDatabase& db) {
                      return db.OffsetAt(tz, ch::sys_days{ch::year{year} / 7 / 1});
                    }));
}

std::vector<RuleMismatch> RuleMismatches(std::string_view zone,
                                         const std::array<ClockRule, 2>& rules) {
  const std::vector<OffsetChange> transitions =
      Transitions(FindZone(zone), FirstTableYear, LastTableYear);
  std::vector<RuleMismatch> out;
  // `next` runs through the changes once for all years together; this works because Transitions
  // returns them in time order.
  auto next = transitions.begin();
  for (int y = FirstTableYear; y <= LastTableYear; ++y) {
    RuleMismatch year{y, {}, {}};
    for (; next != transitions.end() && static_cast<int>(next->Change.Date.year()) == y; ++next) {
      year.Database.push_back(next->Change);
    }
    for (const ClockRule& rule : rules) {
      // A row with equal hours leaves the clock alone. Skipping it lets such rules match a year
      // without changes, where both lists are empty.
      if (rule.Hour != rule.NewHour) year.Rules.push_back(RuleChange(rule, y));
    }
    // The rows may stand in either order, while the database's changes are in time order;
    // unsorted, equal changes would count as a mismatch.
    std::sort(year.Rules.begin(), year.Rules.end(), EarlierChange);
    if (year.Database != year.Rules) out.push_back(std::move(year));
  }
  return out;
}

std::optional<ZonePlace> PrincipalPlace(std::string_view zone) {
  // Called only for its refusal: an unknown name must throw, not look like a zone without a city.
  FindZone(zone);
  const std::string name(zone), target = TargetName(zone);
  for (const std::string table : {"zone1970.tab", "zone.tab"}) {
    // Both names are tried in zone1970.tab before zone.tab is opened. US/Eastern is found there as
    // America/New_York.
    for (const std::string& candidate : {name, target}) {
      if (std::optional<ZonePlace> place = FindInTable(table, candidate)) return place;
    }
  }
  return std::nullopt;
}

bool SameZone(std::string_view a, std::string_view b) {
  return a == b || TargetName(a) == TargetName(b);
}

void LoadZoneDatabase() { DatabaseNames(); }

std::vector<std::string> ZoneNames() {
  std::vector<std::string> names = DatabaseNames();
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> CloseZoneNames(std::string_view text) {
  const std::string wanted = Lower(text);
  const std::string_view wantedCity = CityPart(wanted);
  // A typo or two in a short name, a few more in a long one.
  const std::size_t limit = std::min<std::size_t>(3, 1 + wantedCity.size() / 5);
  // Closest by the better of the two measures, then by the whole name.
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> scored;
  for (const std::string& zone : DatabaseNames()) {
    const std::string name = Lower(zone);
    const std::size_t whole = EditDistance(wanted, name);
    const std::size_t best = std::min(whole, EditDistance(wantedCity, CityPart(name)));
    if (best <= limit) scored.emplace_back(best, whole, zone);
  }
  std::sort(scored.begin(), scored.end());
  std::vector<std::string> out;
  for (std::size_t i = 0; i < scored.size() && i < 3; ++i) out.push_back(std::get<2>(scored[i]));
  return out;
}

std::vector<std::string> ApplyZone(GenerationSettings& settings, std::string_view zone,
                                   const ZoneFill& fill) {
  std::vector<std::string> notes;
  if (fill.Latitude || fill.Longitude) {
    const std::optional<ZonePlace> place = PrincipalPlace(zone);
    if (!place) {
      throw ZoneError(std::string(zone) +
                      " names no principal city in zone1970.tab or zone.tab; give the latitude "
                      "and longitude");
    }
    if (fill.Latitude) settings.Place.Latitude = place->Where.Latitude;
    if (fill.Longitude) settings.Place.Longitude = place->Where.Longitude;
    const std::string used = fill.Latitude && fill.Longitude
                                 ? "place " + place->Latitude + ", " + place->Longitude
                             : fill.Latitude ? "latitude " + place->Latitude
                                             : "longitude " + place->Longitude;
    notes.push_back(used + " (" + place->Source + ")");
  }
  const bool fillRules = settings.WantDaylightSaving && (fill.DstRule0 || fill.DstRule1);
  if (fill.ZoneHours || fillRules) {
    const ZoneYear zoneYear = ReadZoneYear(zone, static_cast<int>(settings.StartDate.year()));
    for (std::string& note :
         FillFromZoneYear(settings, zoneYear, fill.ZoneHours, fillRules && fill.DstRule0,
                          fillRules && fill.DstRule1)) {
      notes.push_back(std::move(note));
    }
  }
  if (settings.WantDaylightSaving) {
    const int start = static_cast<int>(settings.StartDate.year());
    const int end = static_cast<int>(settings.EndDate.year());
    if (std::optional<std::string> note =
            MismatchNote(RuleMismatches(zone, settings.DstRules), zone, std::min(start, end),
                         std::max(start, end))) {
      notes.push_back(std::move(*note));
    }
  }
  return notes;
}

}  // namespace tavren
