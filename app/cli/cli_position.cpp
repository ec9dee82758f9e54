// tavren-cli position: the whole position record of one body at one moment,
// and with a place the observer and the topocentric coordinates.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/cli_commands.h"
#include "app/cli/report.h"
#include "app/generation.h"
#include "app/settings_text.h"
#include "astronom/astronomy.h"
#include "calendar/daynumber.h"
#include "precise/events.h"
#include "precise/sky.h"

namespace tavren {

namespace {

// Computes where one body stands at one moment and prints it as text or JSON. The callback picks
// one of two paths by --method: the reference path fills a PositionReport, the precise path a
// PrecisePosition. Both read body, moment and place through ReadMoment, which needs the same
// member names in the two structs, and both finish computing before anything is printed. Values
// that cannot be read throw SettingsError, while options that do not fit together throw
// UsageError.
constexpr std::string_view BodyNames[] = {"sun",     "moon",   "mercury", "venus",  "mars",
                                          "jupiter", "saturn", "uranus",  "neptune"};
// Indexed by Body, like BodyNames, so the two arrays must keep the same order and length.
constexpr std::string_view BodyTitles[] = {"Sun",     "Moon",   "Mercury", "Venus",  "Mars",
                                           "Jupiter", "Saturn", "Uranus",  "Neptune"};

struct PositionOptions {
  std::string Body;
  std::optional<std::string> DayNumberText, At, Zone, Latitude, Longitude;
  std::string Method = "reference";
  bool Heliocentric = false;
  bool Json = false;
};

// The position of the match in BodyNames becomes the Body, so \" Moon \" is trimmed, lowered and
// found at index 1. Reordering the names would change which body is computed.
Body ParseBody(std::string_view text) {
  std::string lower(Trim(text));
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t b = 0; b < std::size(BodyNames); ++b) {
    if (lower == BodyNames[b]) return static_cast<Body>(b);
  }
  std::string list;
  for (std::string_view name : BodyNames) list += (list.empty() ? "" : ", ") + std::string(name);
  throw SettingsError("BODY: " + Quoted(text) + " is not one of " + list);
}

DayNumber ParseDayNumber(std::string_view text) {
  std::string_view t = Trim(text);
  // std::from_chars accepts a leading minus but no plus, so \"+173.5\" is read only after the sign
  // is dropped.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text must be used up, which refuses \"12x\". The isfinite test is needed because
  // from_chars also reads \"inf\" and \"nan\" without an error.
  if (t.empty() || error != std::errc{} || end != t.data() + t.size() || !std::isfinite(value)) {
    throw SettingsError("--day-number: " + Quoted(text) + " is not a number");
  }
  return value;
}

// A wall-clock moment without its zone, which the reports keep beside it. The time fields start at
// 0, which is what a date without a time relies on.
struct LocalTime {
  std::chrono::year_month_day Date;
  int Hour = 0, Minute = 0, Second = 0;
};

// "2000-01-01 12:00", "2000-01-01 12:00:30" or "2000-01-01" (0h).
LocalTime ParseAt(std::string_view text) {
  const std::string_view t = Trim(text);
  const std::size_t blank = t.find_first_of(" \t");
  LocalTime at;
  // Without a blank, the npos length takes the whole text as the date.
  at.Date = ParseDate(t.substr(0, blank), Setting::Other, "--at");
  if (blank == std::string_view::npos) return at;
  const std::string_view clock = Trim(t.substr(blank));
  // Reads one or two characters as a number from 0 to `most`. The lower bound matters because
  // from_chars would take \"-5\" as a valid two-character number.
  const auto field = [](std::string_view s, int most, int& out) {
    if (s.empty() || s.size() > 2) return false;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc{} && end == s.data() + s.size() && out >= 0 && out <= most;
  };
  const std::size_t c1 = clock.find(':');
  // The second colon is looked for only after a first one was found; npos in c2 means that no
  // seconds were given.
  const std::size_t c2 = c1 == std::string_view::npos ? c1 : clock.find(':', c1 + 1);
  bool ok = c1 != std::string_view::npos && field(clock.substr(0, c1), 23, at.Hour);
  if (ok) {
    // For \"12:00:30\" c1 is 2 and c2 is 5, so the minutes are the 2 characters from index 3,
    // \"00\". Without a second colon they run to the end of the text.
    const std::string_view minutes =
        clock.substr(c1 + 1, c2 == clock.npos ? clock.npos : c2 - c1 - 1);
    // Minutes and seconds need two digits while the hour may have one: \"9:05\" is read, \"9:5\"
    // is refused.
    ok = minutes.size() == 2 && field(minutes, 59, at.Minute);
  }
  if (ok && c2 != std::string_view::npos) {
    const std::string_view seconds = clock.substr(c2 + 1);
    // A third colon fails here too, since \"30:1\" is longer than two characters.
    ok = seconds.size() == 2 && field(seconds, 59, at.Second);
  }
  if (!ok) {
    throw SettingsError("--at: " + Quoted(text) +
                        " is not a date and time like \"2000-01-01 12:00\" (hours 0 to 23)");
  }
  return at;
}

// The reference path's result. At is set only for --at, and Zone stays 0 for --day-number. Place
// and Topocentric hold computed values only when Where is set, so readers must test Where first;
// MoonAge is set for the Moon alone.
struct PositionReport {
  Body Which = 0;
  DayNumber Day = 0;
  std::optional<LocalTime> At;
  Int16 Zone = 0;
  bool Geocentric = true;
  BodyPosition Position;
  // Qualified because the member named Place below would otherwise change what the bare name means
  // inside this struct.
  std::optional<tavren::Place> Where;
  Observer Place;
  TopocentricCoords Topocentric;
  std::optional<LunationInfo> MoonAge;
};

// The precise method's place of the Sun or the Moon: apparent, of date.
struct PrecisePosition {
  Body Which = 0;
  DayNumber Day = 0;
  std::optional<LocalTime> At;
  Int16 Zone = 0;
  precise::ApparentPlace Apparent;
  double DeltaT = 0;        // seconds
  double SiderealTime = 0;  // Greenwich apparent, degrees
  std::optional<tavren::Place> Where;
  // Both stay 0 without a place, so Where must be tested before they are printed.
  double HourAngle = 0, Altitude = 0;  // degrees, topocentric, without refraction
};

// The moment and the place the options give, into `r`.
template <typename Report>
void ReadMoment(const PositionOptions& o, Report& r) {
  // The parser rules out --day-number together with --at, but not the absence of both.
  if (!o.DayNumberText && !o.At) throw UsageError("position: give --day-number or --at");
  r.Which = ParseBody(o.Body);
  // Testing the latitude alone is enough, because the parser lets neither coordinate come without
  // the other.
  if (o.Latitude) {
    r.Where = tavren::Place{ParsePlaceAngle(*o.Latitude, Setting::Latitude),
                            ParsePlaceAngle(*o.Longitude, Setting::Longitude)};
  }
  if (o.DayNumberText) {
    r.Day = ParseDayNumber(*o.DayNumberText);
  } else {
    r.At = ParseAt(*o.At);
    // Only --at reaches this zone; a day number already counts in UT and is taken as it is.
    r.Zone = o.Zone ? ParseZoneHours(*o.Zone) : DefaultGenerationSettings().ZoneHours;
    // The casts lose nothing for day, month and clock, whose ranges are small; the year alone goes
    // through CheckedInt16, with a name for its refusal.
    r.Day = DayNumberOf(static_cast<Int16>(static_cast<unsigned>(r.At->Date.day())),
                        static_cast<Int16>(static_cast<unsigned>(r.At->Date.month())),
                        CheckedInt16(static_cast<int>(r.At->Date.year()), "--at year"),
                        static_cast<Int16>(r.At->Hour), static_cast<Int16>(r.At->Minute),
                        static_cast<Int16>(r.At->Second), r.Zone, Gregorian);
  }
}

// Fills the record from the ERFA-based functions. The refusals come first, so no ephemeris work is
// done for a planet or for --heliocentric.
PrecisePosition ComputePrecisePosition(const PositionOptions& o) {
  PrecisePosition r;
  ReadMoment(o, r);
  if (r.Which != Sun && r.Which != Moon) {
    throw UsageError("--method precise: the precise method places the Sun and the Moon only");
  }
  if (o.Heliocentric) throw UsageError("--heliocentric: the precise method places from the Earth");
  r.Apparent = precise::ApparentPlaceOf(r.Which, r.Day);
  r.DeltaT = precise::DeltaTSecondsAt(r.Day);
  r.SiderealTime = precise::ApparentSiderealTime(r.Day);
  if (r.Where) {
    const precise::Location place{r.Where->LatitudeDegrees(), r.Where->LongitudeDegrees()};
    // The sky is built for a day on either side, so the moment asked for lies well inside its
    // span.
    const precise::Sky sky(r.Day - 1, r.Day + 1, precise::SkyBodies::SunAndMoon);
    r.Altitude = precise::Altitude(sky, r.Which, r.Day, place);
    r.HourAngle =
        std::fmod(r.SiderealTime + place.Longitude - r.Apparent.RightAscension + 720, 360);
  }
  return r;
}

// Fills the record from the astronomy library, after refusing the combinations that have no result
// here. The Moon with --heliocentric is let through and gets its position without the geocentric
// step.
PositionReport ComputePosition(const PositionOptions& o) {
  PositionReport r;
  ReadMoment(o, r);
  r.Geocentric = !o.Heliocentric;
  if (o.Heliocentric && r.Which == Sun) {
    throw UsageError("--heliocentric: the Sun's position is geocentric only");
  }
  if (o.Heliocentric && o.Latitude) {
    throw UsageError(
        "--heliocentric: the topocentric position needs the geocentric one; leave out "
        "--latitude and --longitude");
  }

  // Needed for every body, since BodyPositionOf takes the Sun's position as an input; for the Sun
  // itself it is already the answer.
  const BodyPosition sun = SunPosition(r.Day);
  r.Position = r.Which == Sun ? sun : BodyPositionOf(r.Which, r.Day, sun, r.Geocentric ? -1 : 0);
  if (r.Where) {
    // The observer has to be made first, as the topocentric step reads it together with the body's
    // position.
    r.Place = MakeObserver(r.Day, *r.Where);
    r.Topocentric = TopocentricPosition(r.Position, r.Place);
  }
  if (r.Which == Moon) r.MoonAge = Lunation(r.Day);
  return r;
}

// ---- text ----

// "Sun at 2000-01-01 12:00:00 zone +1 h, day number 0.5": the moment as asked.
template <typename Report>
std::string MomentHead(const Report& r) {
  std::ostringstream out;
  out << BodyTitles[r.Which] << " at ";
  if (r.At) {
    // ParseAt keeps each field to two digits, so the text takes 8 characters and a terminator.
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", r.At->Hour, r.At->Minute, r.At->Second);
    out << IsoDate(r.At->Date) << " " << clock << " zone " << ZoneText(r.Zone) << " h, ";
  }
  out << "day number " << Shortest(r.Day);
  return out.str();
}

std::string PositionText(const PositionReport& r) {
  const bool moon = r.Which == Moon;
  // One unit for all lengths in the table: the Moon's are in Earth radii, the other bodies' in AU.
  const std::string length = moon ? "Earth radii" : "AU";
  std::ostringstream out;
  out << MomentHead(r) << ", ";
  // The Moon circles the Earth, so leaving out the geocentric step does not make its position
  // heliocentric, and the heading says so. For the Sun that step is not in question, as
  // ComputePosition has refused it.
  if (r.Which == Sun || moon) {
    out << "geocentric" << (r.Geocentric ? "" : " (without the geocentric step)");
  } else {
    out << (r.Geocentric ? "geocentric (distance heliocentric)" : "heliocentric");
  }
  out << "\n\n";

  using A = TextTable::Align;
  TextTable t({A::Left, A::Right, A::Left});
  const BodyPosition& p = r.Position;
  const auto row = [&t](std::string name, double value, std::string unit) {
    t.AddRow({std::move(name), Fixed(value), std::move(unit)});
  };
  // Added directly because `row` takes a double and would print this index with decimals.
  t.AddRow({"BodyIndex", std::to_string(p.BodyIndex), ""});
  row("Elements N", p.Elements.N, "°");
  row("Elements i", p.Elements.i, "°");
  row("Elements w", p.Elements.w, "°");
  row("Elements a", p.Elements.a, length);
  row("Elements e", p.Elements.e, "");
  row("Elements M", p.Elements.M, "°");
  row("Elements L", p.Elements.L, "°");
  row("Elements E", p.Elements.E, "°");
  row("Distance", p.Distance, length);
  row("TrueAnomaly", p.TrueAnomaly, "°");
  row("Equatorial X", p.Equatorial.X, length);
  row("Equatorial Y", p.Equatorial.Y, length);
  row("Equatorial Z", p.Equatorial.Z, length);
  row("RightAscension", p.RightAscension, "°");
  row("Declination", p.Declination, "°");
  row("Ecliptic X", p.Ecliptic.X, length);
  row("Ecliptic Y", p.Ecliptic.Y, length);
  row("Ecliptic Z", p.Ecliptic.Z, length);
  row("EclipticLongitude", p.EclipticLongitude, "°");
  row("EclipticLatitude", p.EclipticLatitude, "°");
  // Without the geocentric step, and for the Sun, these are not computed.
  if (r.Which == Sun || !r.Geocentric) {
    const std::string why = r.Which == Sun ? "not computed for the Sun" : "geocentric step only";
    // The rows stay in the table with a dash and the reason, so a default 0 cannot be read as a
    // result. The names must match those of the other branch.
    for (const char* name : {"ApparentDiameter", "PhaseAngle", "Elongation", "Phase", "Magnitude"})
      t.AddRow({name, "—", why});
  } else {
    row("ApparentDiameter", p.ApparentDiameter, "arcsec");
    row("PhaseAngle", p.PhaseAngle, "°");
    row("Elongation", p.Elongation, "°");
    row("Phase", p.Phase, "(illuminated fraction)");
    row("Magnitude", p.Magnitude, "mag");
  }
  out << t.Text();

  if (r.Where) {
    TextTable place({A::Left, A::Right, A::Left});
    place.AddRow({"Latitude", Fixed(r.Place.Latitude), "°"});
    place.AddRow({"Longitude", Fixed(r.Place.Longitude), "°"});
    place.AddRow({"LocalSiderealTime", Fixed(r.Place.LocalSiderealTime), "h"});
    out << "\nObserver\n" << place.Text("  ");
    const TopocentricCoords& c = r.Topocentric;
    TextTable topo({A::Left, A::Right, A::Left});
    topo.AddRow({"HourAngle", Fixed(c.HourAngle), "°"});
    topo.AddRow({"GeocentricAltitude", Fixed(c.GeocentricAltitude), "°"});
    topo.AddRow({"Azimuth", Fixed(c.Azimuth), "°"});
    topo.AddRow({"Altitude", Fixed(c.Altitude), "°"});
    topo.AddRow({"GeocentricLatitude", Fixed(c.GeocentricLatitude), "°"});
    topo.AddRow({"TopocentricRightAscension", Fixed(c.TopocentricRightAscension), "°"});
    topo.AddRow({"TopocentricDeclination", Fixed(c.TopocentricDeclination), "°"});
    out << "\nTopocentric\n" << topo.Text("  ");
  }

  if (r.MoonAge) {
    // CalendarDate hands its results back through the Int16 arguments. With --day-number r.Zone is
    // 0, so these dates are then in UT.
    const auto local = [&r](double jd) {
      Int16 d = 0, m = 0, y = 0, h = 0, mi = 0;
      CalendarDate(jd, d, m, y, h, mi, r.Zone, Gregorian);
      return IsoDateText(y, m, d) + " " + ClockText(h, mi);
    };
    TextTable moonAge({A::Left, A::Right, A::Left, A::Left});
    moonAge.AddRow({"Age", Fixed(r.MoonAge->Age), "d", ""});
    moonAge.AddRow({"NewMoon", Fixed(r.MoonAge->NewMoon), "JD", local(r.MoonAge->NewMoon)});
    moonAge.AddRow({"FullMoon", Fixed(r.MoonAge->FullMoon), "JD", local(r.MoonAge->FullMoon)});
    moonAge.AddRow(
        {"NextNewMoon", Fixed(r.MoonAge->NextNewMoon), "JD", local(r.MoonAge->NextNewMoon)});
    out << "\nLunation, dates in zone " << ZoneText(r.Zone) << " h\n" << moonAge.Text("  ");
  }
  return out.str();
}

// Lays out the precise record. Its units differ from the reference table's: the distance is in
// kilometres and the sidereal time in degrees, not hours.
std::string PrecisePositionText(const PrecisePosition& r) {
  std::ostringstream out;
  out << MomentHead(r) << ", apparent from the Earth's centre, of date (precise method)\n\n";
  using A = TextTable::Align;
  TextTable t({A::Left, A::Right, A::Left});
  const auto row = [&t](std::string name, double value, std::string unit) {
    t.AddRow({std::move(name), Fixed(value), std::move(unit)});
  };
  row("RightAscension", r.Apparent.RightAscension, "° (true equator and equinox)");
  row("Declination", r.Apparent.Declination, "°");
  row("Distance", r.Apparent.Distance, "km");
  row("EclipticLongitude", r.Apparent.EclipticLongitude, "° (true ecliptic)");
  row("EclipticLatitude", r.Apparent.EclipticLatitude, "°");
  row("DeltaT", r.DeltaT, "s (Terrestrial Time less UT)");
  row("ApparentSiderealTime", r.SiderealTime, "° (Greenwich)");
  out << t.Text();
  if (r.Where) {
    TextTable place({A::Left, A::Right, A::Left});
    place.AddRow({"Latitude", Fixed(r.Where->LatitudeDegrees()), "°"});
    place.AddRow({"Longitude", Fixed(r.Where->LongitudeDegrees()), "°"});
    place.AddRow({"HourAngle", Fixed(r.HourAngle), "°"});
    place.AddRow({"Altitude", Fixed(r.Altitude), "° (the centre, topocentric, no refraction)"});
    out << "\nObserver\n" << place.Text("  ");
  }
  return out.str();
}

// ---- JSON ----

std::string PrecisePositionJson(const PrecisePosition& r) {
  // The body is written by its lower-case name, the form BODY accepts. The Method key tells this
  // document from the reference one, which has none.
  Json doc = {{"Body", std::string(BodyNames[r.Which])},
              {"DayNumber", r.Day},
              {"Method", "precise"},
              {"ApparentPlace",
               {{"RightAscension", r.Apparent.RightAscension},
                {"Declination", r.Apparent.Declination},
                {"DistanceKm", r.Apparent.Distance},
                {"EclipticLongitude", r.Apparent.EclipticLongitude},
                {"EclipticLatitude", r.Apparent.EclipticLatitude}}},
              {"DeltaTSeconds", r.DeltaT},
              {"ApparentSiderealTime", r.SiderealTime}};
  // Written only when a zone took part in finding the moment; after --day-number the key is absent
  // rather than 0.
  if (r.At) doc["ZoneHours"] = r.Zone;
  if (r.Where) {
    doc["Place"] = ToJson(*r.Where);
    doc["Topocentric"] = {{"HourAngle", r.HourAngle}, {"Altitude", r.Altitude}};
  }
  return doc.dump(2) + "\n";
}

// Mirrors PositionText's choice of parts: the observer and topocentric objects appear only with a
// place, the lunation only for the Moon. A reader of the JSON must therefore expect missing keys.
std::string PositionJson(const PositionReport& r) {
  Json doc = {{"Body", std::string(BodyNames[r.Which])},
              {"DayNumber", r.Day},
              {"Geocentric", r.Geocentric},
              {"BodyPosition", ToJson(r.Position)}};
  if (r.At) doc["ZoneHours"] = r.Zone;
  if (r.Where) {
    doc["Observer"] = ToJson(r.Place);
    doc["TopocentricCoords"] = ToJson(r.Topocentric);
  }
  if (r.MoonAge) doc["Lunation"] = ToJson(*r.MoonAge);
  return doc.dump(2) + "\n";
}

}  // namespace

void AddPositionCommand(CLI::App& app, const CliStreams& streams) {
  // Held by the callback as well, since parsing fills it and the callback reads it after this
  // function has returned.
  auto options = std::make_shared<PositionOptions>();
  CLI::App* cmd = app.add_subcommand(
      "position", "Show the position of the Sun, the Moon or a planet at one moment");
  std::string bodies;
  // Built from the array ParseBody searches, so the help lists exactly the names that are
  // accepted.
  for (std::string_view name : BodyNames)
    bodies += (bodies.empty() ? "" : ", ") + std::string(name);
  cmd->add_option("BODY", options->Body, "One of " + bodies)->required();
  CLI::Option* day = cmd->add_option("--day-number", options->DayNumberText,
                                     "Days from 2000 January 0.0 UT, such as 0 or 173.5");
  CLI::Option* at =
      cmd->add_option("--at", options->At, "Local date and time, such as \"2000-01-01 12:00\"");
  CLI::Option* zone =
      cmd->add_option("--zone", options->Zone, "Whole hours east of UT of --at (default +1)");
  // An exclusion in CLI11 works both ways, so one call is enough, while `needs` works one way:
  // --zone requires --at, but --at may stand alone.
  day->excludes(at);
  zone->needs(at);
  cmd->add_flag("--heliocentric", options->Heliocentric,
                "A planet's heliocentric coordinates (no geocentric step)");
  CLI::Option* lat = cmd->add_option("--latitude", options->Latitude,
                                     "The observer's latitude: " + LatitudeForms());
  CLI::Option* lon = cmd->add_option("--longitude", options->Longitude,
                                     "The observer's longitude: " + LongitudeForms());
  // Both directions are stated because ReadMoment reads the longitude whenever a latitude is
  // present.
  lat->needs(lon);
  lon->needs(lat);
  cmd->add_option("--method", options->Method,
                  "reference (the default, which keeps the output as it always was: the astronomy "
                  "library's whole record) or precise (the Sun's or the Moon's apparent place "
                  "from ERFA)");
  cmd->add_flag("--json", options->Json, "Print the result as JSON");
  cmd->footer(
      Examples({"tavren-cli position moon --at \"2025-07-03 22:00\" --zone +2 --latitude \"41 23 "
                "N\" --longitude \"2 11 E\"",
                "tavren-cli position jupiter --day-number 9000 --json"}));
  cmd->callback([options, streams] {
    // The two records have no common type, so each path computes and prints its own.
    if (ParseMethod(options->Method) == GenerationMethod::Precise) {
      const PrecisePosition report = ComputePrecisePosition(*options);
      streams.out << (options->Json ? PrecisePositionJson(report) : PrecisePositionText(report));
      return;
    }
    const PositionReport report = ComputePosition(*options);
    streams.out << (options->Json ? PositionJson(report) : PositionText(report));
  });
}

}  // namespace tavren
