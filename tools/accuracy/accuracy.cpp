// Measures the library's times against the precise reference (testing/
// ephemeris.h) and prints the report as Markdown: rise, set, twilight and
// transit times at six places over a year, the sign-entry moments 2000 to
// 2030, and the data file's sun block read back as a device reads it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/generation.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "astronom/sun.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/datafile.h"
#include "datafile/moon_block.h"
#include "datafile/parallel.h"
#include "datafile/signs_block.h"
#include "reader/tavren_reader.h"
#include "testing/ephemeris.h"

namespace tavren {
namespace {

constexpr int Year = 2025;  // of the rise and set tables
constexpr double MinutesPerDay = 1440;

struct Place {
  const char* name;
  double latDegrees, latMinutes, lonDegrees, lonMinutes;
  Int16 zone;
  double Latitude() const { return latDegrees + latMinutes / 60; }
  double Longitude() const { return lonDegrees + lonMinutes / 60; }
};

const Place Places[] = {
    {"0° N 0° E, zone 0", 0, 0, 0, 0, 0},
    {"23° 24′ N 0° E, zone 0", 23, 24, 0, 0, 0},
    {"41° 23′ N 2° 11′ E, zone +1", 41, 23, 2, 11, 1},
    {"52° 30′ N 13° 24′ E, zone +1", 52, 30, 13, 24, 1},
    {"60° N 0° E, zone 0", 60, 0, 0, 0, 0},
    {"33° 52′ S 151° 12′ E, zone +10", -33, -52, 151, 12, 10},
};

// Runs task(0) .. task(n - 1) on the machine's cores (at most 8); each task
// is long enough for a thread of its own.
void ParallelTasks(std::size_t n, std::function<void(std::size_t)> task) {
  for (const std::exception_ptr& e : ParallelFor(n, AllCores, 1, std::move(task))) {
    if (e) std::rethrow_exception(e);
  }
}

// ---- the reference's events of one local day ----

// The moments (day numbers, UT) at which the body's centre crosses `altitude`
// rising (rise) or setting within [from, to), from samples every quarter of
// an hour refined by bisection to a fraction of a second.
struct Samples {
  std::vector<double> t, altitude;
};

Samples Sample(int body, const Place& p, double from, double to) {
  Samples s;
  const int n = static_cast<int>(std::lround((to - from) * 96));
  for (int k = 0; k <= n; ++k) {
    const double t = from + (to - from) * k / n;
    s.t.push_back(t);
    s.altitude.push_back(reference::TopocentricAltitude(body, t, p.Latitude(), p.Longitude()));
  }
  return s;
}

std::vector<double> Crossings(int body, const Place& p, const Samples& s, double altitude,
                              bool rise) {
  std::vector<double> found;
  for (std::size_t k = 0; k + 1 < s.t.size(); ++k) {
    const double a = s.altitude[k] - altitude, b = s.altitude[k + 1] - altitude;
    if (rise ? !(a < 0 && b >= 0) : !(a >= 0 && b < 0)) continue;
    double lo = s.t[k], hi = s.t[k + 1];
    for (int i = 0; i < 13; ++i) {
      const double mid = 0.5 * (lo + hi);
      const double m =
          reference::TopocentricAltitude(body, mid, p.Latitude(), p.Longitude()) - altitude;
      ((m < 0) == rise ? lo : hi) = mid;
    }
    found.push_back(0.5 * (lo + hi));
  }
  return found;
}

// The Sun's upper transit nearest to `guess` (day number), from its hour
// angle, which turns about 360 degrees a day.
double Transit(int body, const Place& p, double guess) {
  double t = guess;
  for (int i = 0; i < 4; ++i) t -= reference::HourAngle(body, t, p.Longitude()) / 360;
  return t;
}

// ---- statistics ----

struct Stats {
  std::vector<double> differences;  // minutes, library less reference
  int onlyLibrary = 0, onlyReference = 0;
};

std::string Figure(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

// Mean (signed), 95th percentile and largest of the sizes.
std::array<std::string, 3> Summary(const std::vector<double>& d) {
  if (d.empty()) return {"–", "–", "–"};
  double sum = 0;
  std::vector<double> sizes;
  for (double x : d) sum += x, sizes.push_back(std::fabs(x));
  std::sort(sizes.begin(), sizes.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * sizes.size())) - 1;
  return {Figure(sum / d.size()), Figure(sizes[rank]), Figure(sizes.back())};
}

// Library and reference events of one kind on one local day, in zone hours;
// the reference's list reaches three hours into the days around, so that an
// event just across midnight on one side still finds its partner. Pairs more
// than `within` hours apart are not compared.
void Compare(Stats& stats, std::optional<double> library, const std::vector<double>& reference,
             double within = 3) {
  const bool referenceHas =
      std::any_of(reference.begin(), reference.end(), [](double t) { return t >= 0 && t < 24; });
  if (library && !referenceHas) ++stats.onlyLibrary;
  if (!library && referenceHas) ++stats.onlyReference;
  if (!library || reference.empty()) return;
  double best = reference.front();
  for (double r : reference) {
    if (std::fabs(r - *library) < std::fabs(best - *library)) best = r;
  }
  if (std::fabs(best - *library) < within) stats.differences.push_back((*library - best) * 60);
}

// ---- rise, set and twilight ----

constexpr int SunEvents = 12;
constexpr int TransitRow = SunEvents;
constexpr int MoonRise = SunEvents + 1, MoonSet = SunEvents + 2, Rows = SunEvents + 3;

// One local day at one place: what each side has, in zone hours of the day.
struct DayResult {
  std::array<std::optional<double>, Rows> library;
  std::array<std::vector<double>, Rows> reference;
};

std::optional<double> OnTheDay(double time) {
  if (time < 0 || time >= 24) return std::nullopt;
  return time;
}

std::optional<double> OnTheDay(const RiseSetEvent& e) {
  if (e.Outcome != RiseSetOutcome::Settled) return std::nullopt;
  return OnTheDay(e.Time);
}

// The reference's events of the local day that begins at 0h zone time of day
// number `day` (a whole day number) and the library's, as the data file's
// writers compute them (at 12h UT).
DayResult ComputeDay(const Place& p, DayNumber day, bool withMoon) {
  DayResult r;
  const double d = day + 0.5;
  const Observer o = MakeObserver(d, p.latDegrees, p.latMinutes, p.lonDegrees, p.lonMinutes);
  const DayEvents sun = ComputeDayEvents(d, Sun, o, p.zone);
  for (int i = 0; i < SunEvents; ++i) r.library[i] = OnTheDay(sun.Events[i]);

  const double from = day - p.zone / 24.0 - 0.125, to = from + 1.25;
  auto zoneHours = [&](double t) { return (t - day) * 24 + p.zone; };
  const Samples s = Sample(Sun, p, from, to);
  for (int i = 0; i < SunEvents; ++i) {
    for (double t : Crossings(Sun, p, s, DayEventAltitudes[i], IsRiseEvent(i))) {
      r.reference[i].push_back(zoneHours(t));
    }
  }
  r.library[TransitRow] = sun.Transit;
  r.reference[TransitRow].push_back(zoneHours(Transit(Sun, p, day + (sun.Transit - p.zone) / 24)));

  if (withMoon) {
    // As the Moon block writes them.
    auto moonOn = [&](double dd) {
      const Observer od = MakeObserver(dd, p.latDegrees, p.latMinutes, p.lonDegrees, p.lonMinutes);
      const DayEvents e = ComputeSettledDayEvents(dd, Moon, od, p.zone);
      return MoonBlockJob::Day{e.Events[0], e.Events[1]};
    };
    const MoonLine line = MoonLineTimes(moonOn(d), [&](int k) { return moonOn(d + k); });
    r.library[MoonRise] = OnTheDay(line.Rise);
    r.library[MoonSet] = OnTheDay(line.Set);
    const Samples m = Sample(Moon, p, from, to);
    for (double t : Crossings(Moon, p, m, 0, true)) r.reference[MoonRise].push_back(zoneHours(t));
    for (double t : Crossings(Moon, p, m, 0, false)) r.reference[MoonSet].push_back(zoneHours(t));
  }
  return r;
}

const char* const RowNames[Rows] = {
    "Sunrise, 0°", "Sunset, 0°", "Sunrise, −0.833°",   "Sunset, −0.833°", "Dawn, −6°",
    "Dusk, −6°",   "Dawn, −12°", "Dusk, −12°",         "Dawn, −15°",      "Dusk, −15°",
    "Dawn, −18°",  "Dusk, −18°", "Transit of the Sun", "Moonrise, 0°",    "Moonset, 0°"};

void RiseSetReport() {
  const DayNumber first = DayNumberOf(1, 1, Year, 0, 0, 0, 0, -1);
  const DayNumber last = DayNumberOf(31, 12, Year, 0, 0, 0, 0, -1);
  const int days = static_cast<int>(last - first) + 1;
  const std::size_t placeCount = std::size(Places);
  std::vector<DayResult> results(placeCount * days);
  ParallelTasks(results.size(), [&](std::size_t k) {
    results[k] = ComputeDay(Places[k / days], first + static_cast<double>(k % days), true);
  });

  std::printf("## Rise, set, twilight and transit, every day of %d\n\n", Year);
  std::printf(
      "Library less reference, in minutes: the mean with its sign, then the 95th percentile and "
      "the largest of the differences' sizes. The last two columns count the days where one "
      "side has the event between 0h and 24h of the zone's time and the other not.\n\n");
  for (std::size_t pi = 0; pi < placeCount; ++pi) {
    std::array<Stats, Rows> stats;
    for (int day = 0; day < days; ++day) {
      const DayResult& r = results[pi * days + day];
      for (int i = 0; i < Rows; ++i) Compare(stats[i], r.library[i], r.reference[i]);
    }
    std::printf("### %s\n\n", Places[pi].name);
    std::printf(
        "| Event | Mean | 95 %% | Largest | Days only the library has | Days only the sky has |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (int i = 0; i < Rows; ++i) {
      const auto s = Summary(stats[i].differences);
      std::printf("| %s | %s | %s | %s | %d | %d |\n", RowNames[i], s[0].c_str(), s[1].c_str(),
                  s[2].c_str(), stats[i].onlyLibrary, stats[i].onlyReference);
    }
    std::printf("\n");
  }
}

// ---- sign entries ----

// Solves f(t) = target (degrees, f rising about 0.9856 degrees a day) from t.
double SolveLongitude(const std::function<double(double)>& f, double target, double t) {
  for (int i = 0; i < 6; ++i) t -= std::remainder(f(t) - target, 360) / 0.98564736;
  return t;
}

void SignReport() {
  struct Entry {
    double file, theory, geometric, apparent;
  };
  std::vector<Entry> entries(31 * 12);
  ParallelTasks(entries.size(), [&](std::size_t k) {
    const int year = 2000 + static_cast<int>(k / 12), sign = static_cast<int>(k % 12);
    const double target = 30.0 * sign;
    const SignMoment m = FindSunLongitude(DayNumberAtNoon(1, sign + 3, year), target, 0);
    Entry& e = entries[k];
    e.file = m.Day + m.Minutes / MinutesPerDay;
    e.theory =
        SolveLongitude([](double t) { return SunPosition(t).EclipticLongitude; }, target, e.file);
    e.geometric = SolveLongitude(reference::SunGeometricLongitude, target, e.file);
    e.apparent = SolveLongitude(reference::SunApparentLongitude, target, e.file);
  });
  std::vector<double> fileGeometric, fileApparent, theoryGeometric, theoryApparent;
  for (const Entry& e : entries) {
    fileGeometric.push_back((e.file - e.geometric) * MinutesPerDay);
    fileApparent.push_back((e.file - e.apparent) * MinutesPerDay);
    theoryGeometric.push_back((e.theory - e.geometric) * MinutesPerDay);
    theoryApparent.push_back((e.theory - e.apparent) * MinutesPerDay);
  }
  std::printf("## Sign entries, 2000 to 2030\n\n");
  std::printf(
      "The %zu moments at which the Sun's ecliptic longitude reaches a multiple of 30°, "
      "library less reference in minutes. The file's moments are those of the sign block "
      "(the search stops within 0.01° of the target, about a quarter of an hour); the "
      "theory's are where the library's longitude reaches the target exactly.\n\n",
      entries.size());
  std::printf("| Moments | Against the reference's longitude | Mean | 95 %% | Largest |\n");
  std::printf("|---|---|---:|---:|---:|\n");
  const struct {
    const char *moments, *against;
    const std::vector<double>& d;
  } rows[] = {{"The file's", "geometric", fileGeometric},
              {"The file's", "apparent", fileApparent},
              {"The theory's", "geometric", theoryGeometric},
              {"The theory's", "apparent", theoryApparent}};
  for (const auto& row : rows) {
    const auto s = Summary(row.d);
    std::printf("| %s | %s | %s | %s | %s |\n", row.moments, row.against, s[0].c_str(),
                s[1].c_str(), s[2].c_str());
  }
  std::printf("\n");
}

// ---- the data file's sun block ----

// The eleven times of the block, as rows of DayResult: the morning events at
// -18 to -0.833 degrees, the midpoint, the evening events at -0.833 to -18.
constexpr int BlockTimes = 11;
constexpr int EventOfTime[BlockTimes] = {10, 8, 6, 4, 2, -1, 3, 5, 7, 9, 11};
const char* const TimeNames[BlockTimes] = {
    "Dawn, −18°",      "Dawn, −15°", "Dawn, −12°", "Dawn, −6°",  "Sunrise, −0.833°", "Midpoint",
    "Sunset, −0.833°", "Dusk, −6°",  "Dusk, −12°", "Dusk, −15°", "Dusk, −18°"};

std::optional<double> TimeOf(const std::array<std::optional<double>, Rows>& events, int j) {
  if (EventOfTime[j] >= 0) return events[EventOfTime[j]];
  if (!events[2] || !events[3]) return std::nullopt;
  return 0.5 * (*events[2] + *events[3]);
}

std::vector<double> InTheDay(const std::vector<double>& times) {
  std::vector<double> in;
  for (double t : times) {
    if (t >= 0 && t < 24) in.push_back(t);
  }
  return in;
}

std::vector<double> ReferenceTimeOf(const DayResult& r, int j) {
  if (EventOfTime[j] >= 0) return r.reference[EventOfTime[j]];
  const std::vector<double> rise = InTheDay(r.reference[2]), set = InTheDay(r.reference[3]);
  if (rise.size() != 1 || set.size() != 1) return {};
  return {0.5 * (rise[0] + set[0])};
}

void SunBlockReport() {
  std::printf("## The data file's sun block\n\n");
  std::printf(
      "The block's pieces read back as a device reads them (linearly between the break "
      "dates, rounded to the minute), for every day of its year from 1 March 2000, in "
      "minutes: against the reference, and against the library's own times before the "
      "fit. Where the Sun does not reach a depth the block holds a time all the same; "
      "the last column counts those days.\n\n");
  const struct {
    const char* name;
    Place place;
  } blocks[] = {{"The default place, 41° 23′ N 2° 11′ E, zone +1", Places[2]},
                {"60° N 0° E, zone 0", Places[4]}};
  for (const auto& block : blocks) {
    const Place& p = block.place;
    GenerationSettings s = DefaultGenerationSettings();
    s.LatitudeDegrees = p.latDegrees;
    s.LatitudeMinutes = p.latMinutes;
    s.LongitudeDegrees = p.lonDegrees;
    s.LongitudeMinutes = p.lonMinutes;
    s.ZoneHours = p.zone;
    s.WantSunData = true;
    s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = false;
    s.StartDate = std::chrono::year{2025} / 1 / 1;
    s.EndDate = std::chrono::year{2025} / 12 / 31;
    DataFile file = DataFile::InMemory();
    WriteDataFile(file, s);
    const std::string& bytes = file.Contents();
    tavren_file parsed;
    if (tavren_parse(bytes.data(), bytes.size(), &parsed) != TAVREN_OK) {
      std::fprintf(stderr, "accuracy: the generated file does not parse\n");
      std::exit(1);
    }

    const DayNumber first = DayNumberOf(1, 3, 2000, 0, 0, 0, 0, -1);
    const int days = 365;
    std::vector<DayResult> results(days);
    ParallelTasks(days, [&](std::size_t k) {
      results[k] = ComputeDay(p, first + static_cast<double>(k), false);
    });
    std::array<Stats, BlockTimes> sky, library;
    std::array<int, BlockTimes> notReached{};
    for (int k = 0; k < days; ++k) {
      const tavren_date date = tavren_date_of_day(static_cast<int_least32_t>(first) + k);
      tavren_sun sun;
      if (tavren_sun_times(&parsed, date, &sun) != TAVREN_OK) {
        std::fprintf(stderr, "accuracy: the sun block does not read\n");
        std::exit(1);
      }
      for (int j = 0; j < BlockTimes; ++j) {
        const double fileHours = sun.minutes[j] / 60.0;
        const std::vector<double> reference = ReferenceTimeOf(results[k], j);
        if (InTheDay(reference).empty()) ++notReached[j];
        Compare(sky[j], fileHours, InTheDay(reference), 24);
        const std::optional<double> own = TimeOf(results[k].library, j);
        if (own) library[j].differences.push_back((fileHours - *own) * 60);
      }
    }
    std::printf("### %s\n\n", block.name);
    std::printf(
        "| Time | Against the reference: mean | 95 %% | Largest | Against the library: mean | "
        "95 %% | Largest | Days the sky has no such time |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int j = 0; j < BlockTimes; ++j) {
      const auto a = Summary(sky[j].differences), b = Summary(library[j].differences);
      std::printf("| %s | %s | %s | %s | %s | %s | %s | %d |\n", TimeNames[j], a[0].c_str(),
                  a[1].c_str(), a[2].c_str(), b[0].c_str(), b[1].c_str(), b[2].c_str(),
                  notReached[j]);
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace tavren

int main() {
  std::printf(
      "# How far Tavren's times are from the sky\n\n"
      "Written by `make accuracy` (`make accuracy REPORT=docs/accuracy.md` renews this page). The "
      "reference is ERFA, the C edition of the International Astronomical Union's standard "
      "routines: its Earth, planets and Moon with light time, aberration, precession and "
      "nutation, the altitude of the body's centre seen from the place (with the parallax, "
      "without refraction) at the library's altitudes, UT1 taken as UT and Terrestrial Time "
      "from the usual fits of Delta T.\n\n"
      "Why the times differ: the rise and set iteration converts the hour angle into time at "
      "15.04107° an hour, the stars' rate, while its clock runs at 15° an hour, which puts "
      "every event 0.27 %% of its distance from noon too close to noon: about one minute for a "
      "six-hour half-day, rises late and sets early, and a little more for the deeper "
      "twilights, farther from noon. This is kept because the file's readers depend on it. "
      "The Moon is placed at the Earth's centre, without its parallax of about a degree, so it "
      "rises a few minutes early and sets a few minutes late, more where its path meets the "
      "horizon at a slant (60° N). At high latitudes the twilight that does not happen is "
      "filled with noon, which costs the sun pieces their tolerance (the last table). At "
      "151° E with zone +10 the Moon block has no rise on the days whose rise comes soon after "
      "midnight: that rise is written on the day before, as a time after 24 h.\n\n");
  try {
    tavren::RiseSetReport();
    tavren::SignReport();
    tavren::SunBlockReport();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "accuracy: %s\n", e.what());
    return 1;
  }
}
