// Measures Tavren's times against the precise reference (testing/
// ephemeris.h) and prints the report as Markdown: for each method, the exact
// times of every day at seven places, what a device reads of the file written
// for those places, the sign entries and the solstice figures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/day_sources.h"
#include "app/generation.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "parallel/work_team.h"
#include "reader/tavren_reader.h"
#include "testing/ephemeris.h"

namespace tavren {
namespace {

constexpr int FirstYear = 2025, LastYear = 2030;
constexpr double AlmanacRefraction = -34.0 / 60;  // the Moon's upper limb at rise and set

struct NamedPlace {
  const char* name;
  Place where;
  Int16 zone;
  double Latitude() const { return where.LatitudeDegrees(); }
  double Longitude() const { return where.LongitudeDegrees(); }
};

const NamedPlace Places[] = {
    {"0° N 0° E, zone 0", {0, 0}, 0},
    {"23° 24′ N 0° E, zone 0", {ArcMinutes(23, 24), 0}, 0},
    {"41° 23′ N 2° 11′ E, zone +1", {ArcMinutes(41, 23), ArcMinutes(2, 11)}, 1},
    {"52° 30′ N 13° 24′ E, zone +1", {ArcMinutes(52, 30), ArcMinutes(13, 24)}, 1},
    {"60° N 0° E, zone 0", {ArcMinutes(60, 0), 0}, 0},
    {"65° N 0° E, zone 0", {ArcMinutes(65, 0), 0}, 0},
    {"33° 52′ S 151° 12′ E, zone +10", {-ArcMinutes(33, 52), ArcMinutes(151, 12)}, 10},
};
constexpr std::size_t PlaceCount = std::size(Places);

GenerationSettings SettingsFor(const NamedPlace& p) {
  GenerationSettings s = DefaultGenerationSettings();
  s.Place = p.where;
  s.ZoneHours = p.zone;
  s.WantSunData = s.WantMoonTimes = s.WantSigns = true;
  s.WantDaylightSaving = false;
  s.StartDate = std::chrono::year{FirstYear} / 1 / 1;
  s.EndDate = std::chrono::year{LastYear} / 12 / 31;
  return s;
}

// Runs task(0) .. task(n - 1) on the machine's cores.
void ParallelTasks(std::size_t n, std::function<void(std::size_t)> task) {
  // Each task is a place's years, many milliseconds.
  for (const std::exception_ptr& e :
       ParallelFor(n, RunThreads(AllCores), 100'000, std::move(task))) {
    if (e) std::rethrow_exception(e);
  }
}

// ---- the events of a local day ----

// What one side has on one local day, in zone hours of the day, row by row:
// the twelve events of DayEventAltitudes, the Sun's transit, the Moon's rise
// and set.
constexpr int SunEvents = 12;
constexpr int TransitRow = SunEvents;
constexpr int MoonRise = SunEvents + 1, MoonSet = SunEvents + 2, Rows = SunEvents + 3;
using DayTimes = std::array<std::optional<double>, Rows>;

const char* const RowNames[Rows] = {
    "Sunrise, 0°", "Sunset, 0°", "Sunrise, −0.833°",   "Sunset, −0.833°", "Dawn, −6°",
    "Dusk, −6°",   "Dawn, −12°", "Dusk, −12°",         "Dawn, −15°",      "Dusk, −15°",
    "Dawn, −18°",  "Dusk, −18°", "Transit of the Sun", "Moonrise",        "Moonset"};

std::optional<double> OnTheDay(double time) {
  if (time < 0 || time >= 24) return std::nullopt;
  return time;
}

std::optional<double> OnTheDay(const RiseSetEvent& e) {
  if (e.Outcome != RiseSetOutcome::Settled) return std::nullopt;
  return OnTheDay(e.Time);
}

// ---- the sky ----

// The sky's events at one place over the whole range, as day numbers (UT) in
// order, row by row: the crossings of the Sun's centre at the twelve
// altitudes, and of the Moon's upper limb at the almanacs' -34'. Samples
// every quarter of an hour, each crossing refined by halving to a fraction of
// a second.
struct Sky {
  std::array<std::vector<double>, Rows> events;
  double first = 0;  // the day number of the range's first local day
};

double Altitude(int row, const NamedPlace& p, double t) {
  if (row < SunEvents) return reference::TopocentricAltitude(Sun, t, p.Latitude(), p.Longitude());
  return reference::MoonUpperLimbAltitude(t, p.Latitude(), p.Longitude());
}

double Threshold(int row) { return row < SunEvents ? DayEventAltitudes[row] : AlmanacRefraction; }

bool IsRise(int row) { return row < SunEvents ? IsRiseEvent(row) : row == MoonRise; }

// The crossings in [from, to) of the rows whose samples these are.
void Crossings(const NamedPlace& p, const std::vector<double>& t,
               const std::vector<double>& altitude, std::initializer_list<int> rows, Sky& sky) {
  for (const int row : rows) {
    const double h = Threshold(row);
    const bool rise = IsRise(row);
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
      const double a = altitude[k] - h, b = altitude[k + 1] - h;
      if (rise ? !(a < 0 && b >= 0) : !(a >= 0 && b < 0)) continue;
      double lo = t[k], hi = t[k + 1];
      for (int i = 0; i < 13; ++i) {
        const double mid = 0.5 * (lo + hi);
        ((Altitude(row, p, mid) - h < 0) == rise ? lo : hi) = mid;
      }
      sky.events[row].push_back(0.5 * (lo + hi));
    }
  }
}

// The Sun's upper transit nearest to `guess` (day number), from its hour
// angle, which turns about 360 degrees a day.
double Transit(const NamedPlace& p, double guess) {
  double t = guess;
  for (int i = 0; i < 4; ++i) t -= reference::HourAngle(Sun, t, p.Longitude()) / 360;
  return t;
}

int RangeDays() {
  return static_cast<int>(DayNumberOf(31, 12, LastYear, 0, 0, 0, 0, -1) -
                          DayNumberOf(1, 1, FirstYear, 0, 0, 0, 0, -1)) +
         1;
}

std::array<Sky, PlaceCount> SkyOfPlaces() {
  // Chunks of 16 days, three hours more at each end of the range so that an
  // event just across its midnights still finds its partner.
  constexpr int ChunkDays = 16, PerDay = 96;
  const double first = DayNumberOf(1, 1, FirstYear, 0, 0, 0, 0, -1);
  const int days = RangeDays();
  const int chunks = (days + ChunkDays - 1) / ChunkDays;
  std::vector<Sky> parts(PlaceCount * chunks);
  ParallelTasks(parts.size(), [&](std::size_t k) {
    const NamedPlace& p = Places[k / chunks];
    const int chunk = static_cast<int>(k % chunks);
    const double start = first - p.zone / 24.0 + chunk * ChunkDays - (chunk == 0 ? 0.125 : 0);
    const double end = first - p.zone / 24.0 + std::min(days, (chunk + 1) * ChunkDays) +
                       (chunk == chunks - 1 ? 0.125 : 0);
    const int n = static_cast<int>(std::lround((end - start) * PerDay));
    std::vector<double> t(n + 1), sun(n + 1), moon(n + 1);
    for (int i = 0; i <= n; ++i) {
      t[i] = start + (end - start) * i / n;
      sun[i] = Altitude(0, p, t[i]);
      moon[i] = Altitude(MoonRise, p, t[i]);
    }
    Sky& part = parts[k];
    Crossings(p, t, sun, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, part);
    Crossings(p, t, moon, {MoonRise, MoonSet}, part);
    for (int day = chunk * ChunkDays; day < std::min(days, (chunk + 1) * ChunkDays); ++day) {
      part.events[TransitRow].push_back(Transit(p, first + day + 0.5 - p.Longitude() / 360));
    }
  });
  std::array<Sky, PlaceCount> sky;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    Sky& s = sky[k / chunks];
    s.first = first;
    for (int row = 0; row < Rows; ++row) {
      s.events[row].insert(s.events[row].end(), parts[k].events[row].begin(),
                           parts[k].events[row].end());
    }
  }
  return sky;
}

// The sky's events of one row around local day `index` of the range, in zone
// hours of that day, from three hours before its start to three after its end.
std::vector<double> SkyAround(const Sky& sky, const NamedPlace& p, int row, int index) {
  const double day = sky.first + index;
  const double from = day - p.zone / 24.0 - 0.125, to = from + 1.25;
  const std::vector<double>& all = sky.events[row];
  std::vector<double> found;
  for (auto it = std::lower_bound(all.begin(), all.end(), from); it != all.end() && *it < to;
       ++it) {
    found.push_back((*it - day) * 24 + p.zone);
  }
  return found;
}

// ---- statistics ----

struct Stats {
  std::vector<double> differences;  // minutes, method less sky
  int missed = 0;                   // days the sky has the event and the method not
  int extra = 0;                    // days the method has it and the sky not
};

std::string Figure(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

struct Summary {
  std::string mean, p95, largest;
  double largestValue = 0, p95Value = 0;
};

// Mean (signed), 95th percentile and largest of the sizes.
Summary Summarize(const std::vector<double>& d) {
  if (d.empty()) return {"–", "–", "–"};
  double sum = 0;
  std::vector<double> sizes;
  for (double x : d) sum += x, sizes.push_back(std::fabs(x));
  std::sort(sizes.begin(), sizes.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * sizes.size())) - 1;
  return {Figure(sum / d.size()), Figure(sizes[rank]), Figure(sizes.back()), sizes.back(),
          sizes[rank]};
}

// One side's event of one kind on one local day against the sky's around
// it, in zone hours. Pairs more than `within` hours apart are not compared.
void Compare(Stats& stats, std::optional<double> method, const std::vector<double>& sky,
             double within = 3) {
  const bool skyHas =
      std::any_of(sky.begin(), sky.end(), [](double t) { return t >= 0 && t < 24; });
  if (method && !skyHas) ++stats.extra;
  if (!method && skyHas) ++stats.missed;
  if (!method || sky.empty()) return;
  double best = sky.front();
  for (double r : sky) {
    if (std::fabs(r - *method) < std::fabs(best - *method)) best = r;
  }
  if (std::fabs(best - *method) < within) stats.differences.push_back((*method - best) * 60);
}

// ---- the methods ----

struct Method {
  const char* name;
  GenerationMethod method;
};

const Method Methods[] = {{"reference", GenerationMethod::Reference},
                          {"precise", GenerationMethod::Precise}};
constexpr std::size_t MethodCount = std::size(Methods);

// ---- what the device reads ----

// The eleven times of the sun block, as rows: the morning events at -18 to
// -0.833 degrees, the midpoint, the evening events at -0.833 to -18.
constexpr int BlockTimes = 11;
constexpr int RowOfTime[BlockTimes] = {10, 8, 6, 4, 2, -1, 3, 5, 7, 9, 11};
const char* const TimeNames[BlockTimes] = {
    "Dawn, −18°",      "Dawn, −15°", "Dawn, −12°", "Dawn, −6°",  "Sunrise, −0.833°", "Midpoint",
    "Sunset, −0.833°", "Dusk, −6°",  "Dusk, −12°", "Dusk, −15°", "Dusk, −18°"};
constexpr int DeviceRows = BlockTimes + 2;  // and the Moon's rise and set

std::vector<double> InTheDay(const std::vector<double>& times) {
  std::vector<double> in;
  for (double t : times) {
    if (t >= 0 && t < 24) in.push_back(t);
  }
  return in;
}

std::vector<double> SkyTime(const Sky& sky, const NamedPlace& p, int j, int index) {
  if (RowOfTime[j] >= 0) return InTheDay(SkyAround(sky, p, RowOfTime[j], index));
  const std::vector<double> rise = InTheDay(SkyAround(sky, p, 2, index)),
                            set = InTheDay(SkyAround(sky, p, 3, index));
  if (rise.size() != 1 || set.size() != 1) return {};
  return {0.5 * (rise[0] + set[0])};
}

tavren_file Parse(const std::string& bytes) {
  tavren_file parsed;
  if (tavren_parse(bytes.data(), bytes.size(), &parsed) != TAVREN_OK) {
    throw std::runtime_error("the generated file does not parse");
  }
  return parsed;
}

void Require(tavren_status status, const char* what) {
  if (status != TAVREN_OK) throw std::runtime_error(std::string(what) + " does not read");
}

// A Moon line's time in hours when it lies on its own day.
std::optional<double> OnTheDay(int day, int minutes) {
  if (day != 0) return std::nullopt;
  return minutes / 60.0;
}

// The file of one place by one method read for every day of the range.
std::array<Stats, DeviceRows> DeviceStats(const Sky& sky, const NamedPlace& p,
                                          const std::string& bytes) {
  const tavren_file file = Parse(bytes);
  std::array<Stats, DeviceRows> stats;
  tavren_line_hint hint{};
  for (int index = 0; index < RangeDays(); ++index) {
    const tavren_date date = tavren_date_of_day(static_cast<int_least32_t>(sky.first) + index);
    tavren_sun sun;
    Require(tavren_sun_times(&file, date, &sun), "the sun block");
    for (int j = 0; j < BlockTimes; ++j) {
      Compare(stats[j], sun.minutes[j] / 60.0, SkyTime(sky, p, j, index), 24);
    }
    tavren_moon moon;
    Require(tavren_moon_times_from(&file, date, &moon, &hint), "the Moon block");
    Compare(stats[BlockTimes], OnTheDay(moon.rise_day, moon.rise),
            SkyAround(sky, p, MoonRise, index));
    Compare(stats[BlockTimes + 1], OnTheDay(moon.set_day, moon.set),
            SkyAround(sky, p, MoonSet, index));
  }
  return stats;
}

// ---- sign entries and solstices ----

// Solves f(t) = target (degrees, f rising about 0.9856 degrees a day) from t.
double SolveLongitude(const std::function<double(double)>& f, double target, double t) {
  for (int i = 0; i < 6; ++i) t -= std::remainder(f(t) - target, 360) / 0.98564736;
  return t;
}

double DayNumberOfMoment(const tavren_moment& m, int zone) {
  return tavren_day_number(m.date) + m.minute / static_cast<double>(MinutesPerDay) - zone / 24.0;
}

// The entries as a device reads them from the sign block of a file in zone
// `zone`, less the moments the Sun's apparent longitude reaches them, in
// minutes: each entry after the block's first, to the last.
std::vector<double> SignDifferences(const std::string& bytes, int zone) {
  const tavren_file file = Parse(bytes);
  std::vector<tavren_moment> entries;
  tavren_sign sign;
  tavren_date date{TAVREN_FIRST_YEAR, 3, 25};
  int minute = 0;
  while (tavren_sign_at(&file, date, minute, &sign) == TAVREN_OK) {
    entries.push_back(sign.next);
    date = sign.next.date, minute = sign.next.minute;
  }
  std::vector<double> differences(entries.size());
  ParallelTasks(entries.size(), [&](std::size_t k) {
    const double device = DayNumberOfMoment(entries[k], zone);
    const double target = 30.0 * std::round(reference::SunApparentLongitude(device) / 30);
    const double sky = SolveLongitude(reference::SunApparentLongitude, target, device);
    differences[k] = (device - sky) * MinutesPerDay;
  });
  return differences;
}

// The start block's sunrise and sunset at the December and June solstices of
// 2000, less the sky's on the zone's date of each solstice (the moment the
// Sun's apparent longitude reaches 270 and 90 degrees), in minutes.
std::vector<double> SolsticeDifferences(const NamedPlace& p, const std::string& bytes) {
  const tavren_file file = Parse(bytes);
  const struct {
    double target, guess;
    int riseField, setField;
  } solstices[] = {
      {270, DayNumberOf(21, 12, 2000, 12, 0, 0, 0, -1), TAVREN_START_DECEMBER_SUNRISE,
       TAVREN_START_DECEMBER_SUNSET},
      {90, DayNumberOf(21, 6, 2000, 12, 0, 0, 0, -1), TAVREN_START_JUNE_SUNRISE,
       TAVREN_START_JUNE_SUNSET},
  };
  std::vector<double> differences;
  for (const auto& s : solstices) {
    const double moment = SolveLongitude(reference::SunApparentLongitude, s.target, s.guess);
    const double day = std::floor(moment + p.zone / 24.0);
    const double from = day - p.zone / 24.0, to = from + 1;
    std::vector<double> t, altitude;
    for (int i = 0; i <= 96; ++i) {
      t.push_back(from + (to - from) * i / 96);
      altitude.push_back(Altitude(0, p, t.back()));
    }
    Sky sky;
    Crossings(p, t, altitude, {2, 3}, sky);
    for (const int row : {2, 3}) {
      if (sky.events[row].size() != 1) continue;
      const double skyMinutes = ((sky.events[row][0] - day) * 24 + p.zone) * 60;
      differences.push_back(file.start[row == 2 ? s.riseField : s.setField] - skyMinutes);
    }
  }
  return differences;
}

// ---- the report ----

struct Measured {
  std::array<std::array<std::array<Stats, Rows>, PlaceCount>, MethodCount> exact;
  std::array<std::array<std::array<Stats, DeviceRows>, PlaceCount>, MethodCount> device;
  std::array<std::vector<double>, MethodCount> signs, solstices;
};

// A method's exact times of one local day (those show and plot print beside
// the device's).
DayTimes ExactDay(const DaySource& exact, std::chrono::year_month_day date) {
  DayTimes r;
  const DayEvents sun = exact.Sun(date);
  for (int i = 0; i < SunEvents; ++i) r[i] = OnTheDay(sun.Events[i]);
  r[TransitRow] = sun.Transit;
  const MoonRiseSet moon = MoonLineOf(exact, date);
  r[MoonRise] = OnTheDay(moon.Rise);
  r[MoonSet] = OnTheDay(moon.Set);
  return r;
}

Measured Measure() {
  const std::array<Sky, PlaceCount> sky = SkyOfPlaces();
  const int days = RangeDays();
  const auto dateOf = [&](int day) { return DateOfDay(static_cast<int>(sky[0].first) + day); };
  Measured m;
  for (std::size_t mi = 0; mi < MethodCount; ++mi) {
    const Method& method = Methods[mi];
    std::array<std::unique_ptr<DaySource>, PlaceCount> exact;
    for (std::size_t pi = 0; pi < PlaceCount; ++pi) {
      exact[pi] = ViewDaySource(method.method, ShownPlace{Places[pi].where, Places[pi].zone},
                                dateOf(0), dateOf(days - 1));
    }
    std::vector<DayTimes> times(PlaceCount * days);
    ParallelTasks(times.size(), [&](std::size_t k) {
      times[k] = ExactDay(*exact[k / days], dateOf(static_cast<int>(k % days)));
    });
    std::array<std::string, PlaceCount> files;
    ParallelTasks(PlaceCount, [&](std::size_t pi) {
      GenerationSettings settings = SettingsFor(Places[pi]);
      settings.Method = method.method;
      DataFile file = DataFile::InMemory();
      WriteDataFile(file, settings, 1);
      files[pi] = file.Contents();
    });
    ParallelTasks(PlaceCount, [&](std::size_t pi) {
      const NamedPlace& p = Places[pi];
      for (int day = 0; day < days; ++day) {
        for (int row = 0; row < Rows; ++row) {
          Compare(m.exact[mi][pi][row], times[pi * days + day][row],
                  SkyAround(sky[pi], p, row, day));
        }
      }
      m.device[mi][pi] = DeviceStats(sky[pi], p, files[pi]);
      const std::vector<double> s = SolsticeDifferences(p, files[pi]);
      m.solstices[mi].insert(m.solstices[mi].end(), s.begin(), s.end());
    });
    m.signs[mi] = SignDifferences(files[2], Places[2].zone);
  }
  return m;
}

std::string Missing(const Stats& s) {
  return std::to_string(s.missed) + " / " + std::to_string(s.extra);
}

void TableHead(const char* first) {
  std::printf("| %s |", first);
  for (const Method& method : Methods) {
    std::printf(" %s: mean | 95 %% | largest | missed / extra |", method.name);
  }
  std::printf("\n|---|");
  for (std::size_t mi = 0; mi < MethodCount; ++mi) std::printf("---:|---:|---:|---:|");
  std::printf("\n");
}

template <std::size_t N>
void TableRow(const char* name, const std::array<const Stats*, N>& perMethod) {
  std::printf("| %s |", name);
  for (const Stats* s : perMethod) {
    const Summary a = Summarize(s->differences);
    std::printf(" %s | %s | %s | %s |", a.mean.c_str(), a.p95.c_str(), a.largest.c_str(),
                Missing(*s).c_str());
  }
  std::printf("\n");
}

// One table a place, a row a kind of event, the methods side by side.
template <std::size_t N>
void PlaceTables(const char* first,
                 const std::array<std::array<std::array<Stats, N>, PlaceCount>, MethodCount>& stats,
                 const std::function<const char*(int)>& rowName) {
  for (std::size_t pi = 0; pi < PlaceCount; ++pi) {
    std::printf("### %s\n\n", Places[pi].name);
    TableHead(first);
    for (int row = 0; row < static_cast<int>(N); ++row) {
      std::array<const Stats*, MethodCount> s;
      for (std::size_t mi = 0; mi < MethodCount; ++mi) s[mi] = &stats[mi][pi][row];
      TableRow(rowName(row), s);
    }
    std::printf("\n");
  }
}

void PrintExact(const Measured& m) {
  std::printf("## The exact times, every day of %d to %d\n\n", FirstYear, LastYear);
  std::printf(
      "The times each method computes for a day (those `show` and `plot` print beside the "
      "device's), less the sky's, in minutes: the mean with its sign, then the 95th percentile "
      "and the largest of the differences' sizes. The last column of each method counts the "
      "days where the sky has the event between 0h and 24h of the zone's time and the method "
      "not, and the days where the method has it and the sky not.\n\n");
  PlaceTables("Event", m.exact, [](int row) { return RowNames[row]; });
}

void PrintDevice(const Measured& m) {
  std::printf("## What the device reads, every day of %d to %d\n\n", FirstYear, LastYear);
  std::printf(
      "The file each method writes for the place, 1 January %d to 31 December %d, read "
      "through the device's reader (reader/) as the device reads it: the sun block's pieces, "
      "whose one year serves every year, and the Moon block's lines, in whole minutes, less "
      "the sky's times, in minutes. On the days where the Sun does not reach a depth the "
      "block holds a time all the same: those days are counted as extra and their times are "
      "not compared. A Moon line's rise after its day or set before it counts as none on the "
      "day.\n\n",
      FirstYear, LastYear);
  PlaceTables("Time", m.device, [](int j) {
    return j < BlockTimes ? TimeNames[j] : RowNames[MoonRise + j - BlockTimes];
  });
}

void PrintSignsAndSolstices(const Measured& m) {
  std::printf("## Sign entries and solstices\n\n");
  std::printf(
      "The sign block's entries, %d to %d, as a device reads them (local standard time, whole "
      "minutes) less the moments at which the Sun's apparent longitude reaches each multiple "
      "of 30°, in minutes; and the start block's sunrise and sunset at the two solstices of "
      "2000 at the seven places less the sky's at −0.833° on the zone's date of the "
      "solstice.\n\n",
      TAVREN_FIRST_YEAR, TAVREN_LAST_YEAR);
  std::printf(
      "| Method | What | Count | Mean | 95 %% | Largest |\n|---|---|---:|---:|---:|---:|\n");
  for (std::size_t mi = 0; mi < MethodCount; ++mi) {
    for (const auto& [what, d] : {std::pair{"sign entries", &m.signs[mi]},
                                  std::pair{"solstice sunrise and sunset", &m.solstices[mi]}}) {
      const Summary s = Summarize(*d);
      std::printf("| %s | %s | %zu | %s | %s | %s |\n", Methods[mi].name, what, d->size(),
                  s.mean.c_str(), s.p95.c_str(), s.largest.c_str());
    }
  }
  std::printf("\n");
}

// The largest of a summary's figure over the places and rows that pass `take`.
template <std::size_t N>
double Worst(const std::array<std::array<Stats, N>, PlaceCount>& stats,
             const std::function<bool(const NamedPlace&, int, const Stats&)>& take,
             bool p95 = false) {
  double worst = 0;
  for (std::size_t pi = 0; pi < PlaceCount; ++pi) {
    for (int row = 0; row < static_cast<int>(N); ++row) {
      if (!take(Places[pi], row, stats[pi][row])) continue;
      const Summary s = Summarize(stats[pi][row].differences);
      worst = std::max(worst, p95 ? s.p95Value : s.largestValue);
    }
  }
  return worst;
}

void PrintTargets(const Measured& m) {
  std::printf("## The targets\n\n");
  std::printf(
      "What a device shows against the sky, every day of %d to %d (the tables below), the "
      "worst of the places each line names, in minutes.\n\n",
      FirstYear, LastYear);
  std::printf("| What | Target |");
  for (const Method& method : Methods) std::printf(" %s |", method.name);
  std::printf("\n|---|---:|");
  for (std::size_t mi = 0; mi < MethodCount; ++mi) std::printf("---:|");
  std::printf("\n");
  // A sun time whose depth the Sun reaches every day at the place.
  const auto always = [](int j, const Stats& s) { return j < BlockTimes && s.extra == 0; };
  const auto moon = [](const NamedPlace& p, int j, const Stats&) {
    return std::fabs(p.Latitude()) <= 60 && j >= BlockTimes;
  };
  const auto below50 = [&](const NamedPlace& p, int j, const Stats& s) {
    return std::fabs(p.Latitude()) < 50 && always(j, s);
  };
  const auto at52 = [&](const NamedPlace& p, int j, const Stats& s) {
    return p.Latitude() == 52.5 && always(j, s);
  };
  const auto at60 = [](const NamedPlace& p, int j, const Stats&) {
    return p.Latitude() == 60 && (j == TAVREN_SUNRISE || j == TAVREN_SUNSET);
  };
  const auto sunAnywhere = [](const NamedPlace&, int j, const Stats&) { return j < BlockTimes; };
  struct Target {
    const char* what;
    double limit;
    std::function<double(std::size_t)> figure;
  };
  const auto device = [&](auto take, bool p95 = false) {
    return [&m, take, p95](std::size_t mi) { return Worst(m.device[mi], take, p95); };
  };
  const Target targets[] = {
      {"Moon rise and set, 95 %, latitudes up to 60°", 1, device(moon, true)},
      {"Moon rise and set, largest, latitudes up to 60°", 2, device(moon)},
      {"Moon rise and set missing on a day the sky has one, latitudes up to 60°", 0,
       [&](std::size_t mi) {
         int missed = 0;
         for (std::size_t pi = 0; pi < PlaceCount; ++pi) {
           if (std::fabs(Places[pi].Latitude()) > 60) continue;
           for (int j = BlockTimes; j < DeviceRows; ++j) missed += m.device[mi][pi][j].missed;
         }
         return static_cast<double>(missed);
       }},
      {"Sign entries, largest", 1,
       [&](std::size_t mi) { return Summarize(m.signs[mi]).largestValue; }},
      {"Solstice sunrise and sunset, largest", 1,
       [&](std::size_t mi) { return Summarize(m.solstices[mi]).largestValue; }},
      {"Sun block, every time, largest, below 50° of latitude", 2.5, device(below50)},
      {"Sun block, the times whose depth is reached every day, largest, 52° 30′ N", 4,
       device(at52)},
      {"Sun block, sunrise and sunset, largest, 60° N", 6, device(at60)},
      {"Sun block, every time on a day its depth is reached, largest, every place", 15,
       device(sunAnywhere)},
  };
  for (const Target& t : targets) {
    std::printf("| %s | %s |", t.what, t.limit == 0 ? "0" : ("≤ " + Figure(t.limit)).c_str());
    for (std::size_t mi = 0; mi < MethodCount; ++mi) {
      const double f = t.figure(mi);
      std::printf(" %s%s |",
                  t.limit == 0 ? std::to_string(static_cast<int>(f)).c_str() : Figure(f).c_str(),
                  f <= t.limit ? "" : " (not met)");
    }
    std::printf("\n");
  }
  std::printf("\n");
}

}  // namespace
}  // namespace tavren

int main() {
  std::printf(
      "# How far Tavren's times are from the sky\n\n"
      "Written by `make accuracy` (`make accuracy REPORT=docs/accuracy.md` renews this page). The "
      "sky is ERFA, the C edition of the International Astronomical Union's standard routines: "
      "its Earth and Moon with light time, aberration, precession and nutation, seen from the "
      "place (with the parallax), UT1 taken as UT and Terrestrial Time from the usual fits of "
      "Delta T. The Sun's events are where its centre crosses the altitudes the file names, "
      "without refraction (−0.833° is the conventional sunrise and sunset). The Moon's rise "
      "and set are the almanacs': its upper limb at the horizon with 34′ of refraction, that "
      "is its topocentric centre at −34′ less its semidiameter.\n\n"
      "Why the reference method's times differ: its rise and set iteration converts the hour "
      "angle into time at 15.04107° an hour, the stars' rate, while its clock runs at 15° an "
      "hour, which puts every event 0.27 %% of its distance from noon too close to noon: about "
      "one minute for a six-hour half-day, rises late and sets early, and a little more for "
      "the deeper twilights, farther from noon. It places the Moon's centre at the horizon "
      "seen from the Earth's centre, which is near the almanacs' definition (the parallax of "
      "about a degree almost cancels the semidiameter and the refraction) but not on it, "
      "more so where the Moon's path meets the horizon at a slant. Its sun block is a greedy "
      "fit of the year 2000/01 that every year reuses, and where a twilight does not happen "
      "it holds noon, so the pieces beside those days run hours off. At 151° E with zone +10 "
      "its Moon block has no rise on the days whose rise comes soon after midnight: that rise "
      "is written on the day before, as a time after 24 h.\n\n"
      "The precise method computes from the same routines and the same definitions as this "
      "sky, so its exact times meet it within seconds: what its rows show is that it finds "
      "every event. What its file loses is the format's: whole minutes, the sun block's "
      "pieces, whose one year serves every year of the range, and a Moon line's one rise and "
      "one set, which an event in the day's last half minute gives as 23:59.\n\n");
  try {
    const tavren::Measured m = tavren::Measure();
    tavren::PrintTargets(m);
    tavren::PrintExact(m);
    tavren::PrintDevice(m);
    tavren::PrintSignsAndSolstices(m);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "accuracy: %s\n", e.what());
    return 1;
  }
}
