#include "precise/events.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "calendar/daynumber.h"
#include "precise/internal/angles.h"
#include "precise/internal/cubic.h"

namespace tavren::precise {

namespace {

constexpr double RootPrecision = 1e-6;  // days, under 0.1 s
constexpr double SolarDayRate = 360;    // degrees of the Sun's hour angle a day
constexpr double LunarDayRate = 347.8;  // the Moon's, on average

// Hours from midnight on the moment grid (sky.h), for an extreme, whose time
// varies with the mathematics library by less than 1e-13 days.
double OnGrid(double hours) { return std::round(hours * MomentStepsPerHour) / MomentStepsPerHour; }

// The moment grid (sky.h) from `midnight`: the step at or before t, and the
// midpoint after a step.
double StepOf(DayNumber t, DayNumber midnight) {
  return std::floor((t - midnight) * 24 * MomentStepsPerHour);
}
DayNumber MidpointAfter(double step, DayNumber midnight) {
  return midnight + (step + 0.5) / (24 * MomentStepsPerHour);
}

// Hours from midnight of the grid point nearest a root in `step`'s cell or
// about it, given g at the cell's midpoint, for a root that `before`'s sign
// precedes.
double GridHours(double step, double atMidpoint, double before) {
  if ((atMidpoint < 0) == (before < 0)) ++step;  // the root lies past the midpoint
  return step / MomentStepsPerHour;
}

// The grid point nearest the root t of g, in hours from `midnight`, for a
// root that `before`'s sign precedes: the sign of g at the midpoint between
// the two grid points around t decides, which the library's last bits change
// only for a root within about 1e-12 days of that midpoint.
template <class G>
double CrossingOnGrid(const G& g, double before, DayNumber t, DayNumber midnight) {
  const double step = StepOf(t, midnight);
  return GridHours(step, g(MidpointAfter(step, midnight)), before);
}

// What an observation needs of the place, once.
struct Site {
  explicit Site(const Location& place)
      : longitude(place.Longitude * ERFA_DD2R),
        sinLat(std::sin(place.Latitude * ERFA_DD2R)),
        cosLat(std::cos(place.Latitude * ERFA_DD2R)) {
    double xyz[3];
    eraGd2gc(1, longitude, place.Latitude * ERFA_DD2R, 0, xyz);
    axis = std::hypot(xyz[0], xyz[1]) / 1000;
    height = xyz[2] / 1000;
  }
  double longitude;  // radians
  double sinLat, cosLat;
  double axis, height;  // km from the Earth's axis and above its equator
};

// The body seen from the place: its vector from the observer on the true
// equator of date (polar motion left out), km, and the local sidereal angle.
struct Look {
  double local;  // radians
  double c, s;   // its cosine and sine
  double t[3];
};

inline Look LookAt(const Sky& sky, Body body, DayNumber ut, const Site& site) {
  const Sky::Sight sight = sky.SightOf(body, ut);
  const std::array<double, 3>& v = sight.Vector;
  Look look;
  look.local = sight.SiderealTime * ERFA_DD2R + site.longitude;
  look.c = std::cos(look.local);
  look.s = std::sin(look.local);
  look.t[0] = v[0] - site.axis * look.c;
  look.t[1] = v[1] - site.axis * look.s;
  look.t[2] = v[2] - site.height;
  return look;
}

double DistanceOf(const Look& l) {
  return std::sqrt(l.t[0] * l.t[0] + l.t[1] * l.t[1] + l.t[2] * l.t[2]);
}

// Degrees, without refraction.
inline double AltitudeOf(const Look& l, double distance, const Site& site) {
  const double sinAlt =
      (site.cosLat * (l.t[0] * l.c + l.t[1] * l.s) + site.sinLat * l.t[2]) / distance;
  return std::asin(std::clamp(sinAlt, -1.0, 1.0)) * ERFA_DR2D;
}

// Degrees, (-180, 180].
double HourAngleOf(const Look& l) {
  return SignedAngle(l.local - std::atan2(l.t[1], l.t[0])) * ERFA_DR2D;
}

inline double AltitudeAt(const Sky& sky, Body body, DayNumber ut, const Site& site) {
  const Look look = LookAt(sky, body, ut, site);
  return AltitudeOf(look, DistanceOf(look), site);
}

double MoonExcess(const Sky& sky, DayNumber ut, const Site& place) {
  const Look look = LookAt(sky, Moon, ut, place);
  const double distance = DistanceOf(look);
  return AltitudeOf(look, distance, place) + StandardRefraction +
         std::asin(MoonRadiusKm / distance) * ERFA_DR2D;
}

// A root of g between a and b, where g(a) and g(b) differ in sign (or one is
// 0): regula falsi with the Illinois step.
template <class G>
double Root(const G& g, double a, double ga, double b, double gb) {
  if (ga == 0) return a;
  if (gb == 0) return b;
  int side = 0;
  double c = a;
  for (int i = 0; i < 60; ++i) {
    const double previous = c;
    c = (a * gb - b * ga) / (gb - ga);
    // A step this small ends the search on c whatever g is there.
    if (std::fabs(c - previous) < RootPrecision || i == 59) return c;
    const double gc = g(c);
    if (gc == 0) return c;
    if ((gc > 0) == (gb > 0)) {
      b = c;
      gb = gc;
      if (side == -1) ga /= 2;
      side = -1;
    } else {
      a = c;
      ga = gc;
      if (side == 1) gb /= 2;
      side = 1;
    }
    if (std::fabs(b - a) < RootPrecision) break;
  }
  return c;
}

// The grid point nearest the root of g between a and b (g(a), g(b) of
// opposite signs, a few minutes apart), in hours from `midnight`
// (CrossingOnGrid). The first regula falsi step is taken to the midpoint of
// its grid cell, where CrossingOnGrid will ask for g anyway: where the secant
// from there lands in that cell and the curvature of g over the three points
// puts it within a tenth of RootPrecision of the root (a fiftieth of the half
// step that decides), that value gives the grid point; otherwise the search
// goes on.
template <class G>
double CrossingIn(const G& g, double a, double ga, double b, double gb, double before,
                  DayNumber midnight) {
  const auto onGrid = [&](DayNumber t) { return CrossingOnGrid(g, before, t, midnight); };
  if (ga == 0 || gb == 0) return onGrid(Root(g, a, ga, b, gb));
  const double c = (a * gb - b * ga) / (gb - ga);
  if (std::fabs(c - a) < RootPrecision) return onGrid(c);  // Root's own first stop
  const double step = StepOf(c, midnight);
  const DayNumber m = MidpointAfter(step, midnight);
  const double gm = g(m);
  const bool pastA = (gm < 0) == (ga < 0);  // the root lies between m and b
  const double e = pastA ? b : a, ge = pastA ? gb : ga;
  const double slope = (ge - gm) / (e - m);
  const double secant = m - gm / slope;
  const double curvature = ((gm - gb) / (m - b) - (gb - ga) / (b - a)) / (m - a);
  const double error = std::fabs(curvature / slope * (secant - m) * (secant - e));
  if (error < RootPrecision / 10) {
    return StepOf(secant, midnight) == step ? GridHours(step, gm, before) : onGrid(secant);
  }
  if (pastA) return onGrid(Root(g, m, gm, b, gb));
  return onGrid(Root(g, a, ga, m, gm));
}

// The grid point nearest the root of g between a and b (g(a), g(b) of
// opposite signs) started from a guess near it: the guess and a point two
// minutes beyond it make the bracket when they can, so that few steps are
// left.
template <class G>
double CrossingFrom(const G& g, double guess, double a, double ga, double b, double gb,
                    double before, DayNumber midnight) {
  const double t0 = std::clamp(guess, std::min(a, b), std::max(a, b));
  const double g0 = g(t0);
  if (g0 == 0) return CrossingOnGrid(g, before, t0, midnight);
  // Keep the end whose sign differs from the guess's.
  double far = (g0 < 0) == (ga < 0) ? b : a;
  double gfar = far == b ? gb : ga;
  const double step = std::min(0.0015, std::fabs(far - t0));
  const double t1 = t0 + (far > t0 ? step : -step);
  const double g1 = g(t1);
  if ((g1 < 0) != (g0 < 0)) return CrossingIn(g, t0, g0, t1, g1, before, midnight);
  return CrossingOnGrid(g, before, Root(g, t1, g1, far, gfar), midnight);
}

// The grid point nearest a root of g estimated at `estimate`, where g changes
// by about `rate` a day, for a root that `before`'s sign precedes: g at the
// midpoint of the estimate's grid cell and that rate point to the grid point
// nearest the root, and where g at the two midpoints about that point differs
// in sign, the root lies between them and the point is the one CrossingOnGrid
// finds for any moment within half a step of it. Nothing where it does not.
// `root`, where given, receives the estimate of the root from that value.
template <class G>
std::optional<double> GridPointNear(const G& g, DayNumber estimate, double rate, double before,
                                    DayNumber midnight, DayNumber* root = nullptr) {
  if (!std::isfinite(estimate)) return std::nullopt;
  const auto rootPast = [&](double value) { return (value < 0) == (before < 0); };
  const double step = StepOf(estimate, midnight);
  const DayNumber m = MidpointAfter(step, midnight);
  const double gm = g(m);
  const DayNumber newton = m - gm / rate;
  if (root) *root = newton;
  const double nearest = std::round((newton - midnight) * 24 * MomentStepsPerHour);
  if (!(std::fabs(nearest - step) < 4)) return std::nullopt;
  const double below = nearest - 1 == step ? gm : g(MidpointAfter(nearest - 1, midnight));
  const double above = nearest == step ? gm : g(MidpointAfter(nearest, midnight));
  if (rootPast(below) && !rootPast(above)) return nearest / MomentStepsPerHour;
  return std::nullopt;
}

// The cubic through four values at -1, 0, 1 and 2 whose middle two differ
// in sign.
struct SampleCubic {
  double a, b, c, d;
  double At(double x) const { return Cubic(a, b, c, d, x); }
  double Slope(double x) const { return CubicSlope(a, b, c, d, x); }
  // Its root in [0, 1], by Newton's steps from the chord's.
  double Root() const {
    double x = b / (b - c);
    for (int i = 0; i < 4; ++i) {
      const double next = x - At(x) / Slope(x);
      if (!std::isfinite(next)) break;
      x = std::clamp(next, 0.0, 1.0);
    }
    return x;
  }
};

// The moment near `t` at which the body's hour angle is `target` degrees.
DayNumber Culmination(const Sky& sky, Body body, DayNumber t, double target, const Site& place) {
  const double rate = body == Sun ? SolarDayRate : LunarDayRate;
  for (int i = 0; i < 5; ++i) {
    const double off = SignedAngle((HourAngleOf(LookAt(sky, body, t, place)) - target) * ERFA_DD2R);
    t -= off * ERFA_DR2D / rate;
    if (std::fabs(off) * ERFA_DR2D / rate < RootPrecision) break;
  }
  return t;
}

struct Extreme {
  DayNumber t;
  double value;
};

// The largest (sign +1) or smallest (-1) value of g within `halfWidth` days of
// t, by golden section: the altitude has one extreme near each culmination.
template <class G>
Extreme ExtremeNear(const G& g, DayNumber t, double sign, double halfWidth) {
  constexpr double R = 0.6180339887498949;
  double a = t - halfWidth, b = t + halfWidth;
  double c = b - R * (b - a), d = a + R * (b - a);
  double gc = sign * g(c), gd = sign * g(d);
  while (b - a > 1e-5) {
    if (gc > gd) {
      b = d;
      d = c;
      gd = gc;
      c = b - R * (b - a);
      gc = sign * g(c);
    } else {
      a = c;
      c = d;
      gc = gd;
      d = a + R * (b - a);
      gd = sign * g(d);
    }
  }
  const double m = 0.5 * (a + b);
  const Extreme mid{m, g(m)};
  const Extreme atT{t, g(t)};
  return sign * mid.value >= sign * atT.value ? mid : atT;
}

// The Sun's extreme altitude near a culmination at t: its declination moves
// the extreme by minutes at most, where the altitude is a parabola.
template <class G>
Extreme VertexNear(const G& g, DayNumber t) {
  constexpr double h = 0.01;  // days
  const double a = g(t - h), b = g(t), c = g(t + h);
  const double curvature = a - 2 * b + c;
  if (curvature == 0) return {t, b};
  const double x = std::clamp(0.5 * (a - c) / curvature, -1.0, 1.0);
  const Extreme vertex{t + x * h, g(t + x * h)};
  return (curvature < 0) == (vertex.value > b) ? vertex : Extreme{t, b};
}

}  // namespace

double Altitude(const Sky& sky, Body body, DayNumber ut, const Location& place) {
  return AltitudeAt(sky, body, ut, Site(place));
}

double MoonHorizonAltitude(const Sky& sky, DayNumber ut, const Location& place) {
  return -StandardRefraction -
         std::asin(MoonRadiusKm / DistanceOf(LookAt(sky, Moon, ut, Site(place)))) * ERFA_DR2D;
}

DayNumber ZoneMidnight(std::chrono::year_month_day date, Int16 zone) {
  return DayNumberOfDate(date) - zone / 24.0;
}

DayEvents SunDayEvents(const Sky& sky, std::chrono::year_month_day date, const Location& location,
                       Int16 zone) {
  const Site place(location);
  const DayNumber midnight = ZoneMidnight(date, zone);
  const auto altitude = [&](DayNumber t) { return AltitudeAt(sky, Sun, t, place); };
  // The transit is the one nearest the place's mean noon that lies nearest
  // the zone's noon: a fixed hour of the zone for the place, so that where
  // the two noons lie 12 h apart the equation of time cannot move the day's
  // events to the Sun's other day on some dates of the year.
  const double meanNoon = midnight + (12 - std::remainder(location.Longitude / 15 - zone, 24)) / 24;
  DayNumber transit = Culmination(sky, Sun, midnight + 0.5, 0, place);
  if (transit - meanNoon > 0.5) transit = Culmination(sky, Sun, transit - 1, 0, place);
  if (meanNoon - transit > 0.5) transit = Culmination(sky, Sun, transit + 1, 0, place);
  const Extreme high = VertexNear(altitude, transit);
  const Extreme lowBefore = VertexNear(altitude, Culmination(sky, Sun, transit - 0.5, 180, place));
  const Extreme lowAfter = VertexNear(altitude, Culmination(sky, Sun, transit + 0.5, 180, place));
  const auto hours = [&](DayNumber t) { return OnGrid((t - midnight) * 24); };

  // Between its extremes the altitude's sine runs nearly as a cosine of time.
  const double sinHigh = std::sin(high.value * ERFA_DD2R);
  const double sinLowBefore = std::sin(lowBefore.value * ERFA_DD2R);
  const double sinLowAfter = std::sin(lowAfter.value * ERFA_DD2R);
  using Levels = std::array<double, DayEventAltitudes.size()>;
  static const Levels sinLevels = [] {
    Levels s;
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::sin(DayEventAltitudes[i] * ERFA_DD2R);
    return s;
  }();
  static const Levels cosLevels = [] {
    Levels c;
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = std::cos(DayEventAltitudes[i] * ERFA_DD2R);
    return c;
  }();

  DayEvents events;
  events.Transit = hours(high.t);
  double riseShift = 0, setShift = 0;  // days
  for (std::size_t i = 0; i < events.Events.size(); ++i) {
    const double level = DayEventAltitudes[i];
    const Extreme& low = IsRiseEvent(i) ? lowBefore : lowAfter;
    if (level > high.value) {
      events.Events[i] = RiseSetEventAt(hours(high.t), RiseSetOutcome::AlwaysBelow);
    } else if (level < low.value) {
      events.Events[i] = RiseSetEventAt(hours(low.t), RiseSetOutcome::AlwaysAbove);
    } else {
      const auto g = [&](DayNumber t) { return altitude(t) - level; };
      const double sinLow = IsRiseEvent(i) ? sinLowBefore : sinLowAfter;
      const double c = std::clamp(
          (sinLevels[i] - 0.5 * (sinHigh + sinLow)) / (0.5 * (sinHigh - sinLow)), -1.0, 1.0);
      const double guess = high.t + (low.t - high.t) * std::acos(c) / ERFA_DPI;
      // The altitude's rate there in that cosine, degrees a day.
      const double rate = -0.5 * (sinHigh - sinLow) * std::sqrt(1 - c * c) * ERFA_DPI /
                          (low.t - high.t) / cosLevels[i] * ERFA_DR2D;
      const double before = low.t < high.t ? low.value - level : high.value - level;
      // The model's error at the level before on the same side of noon, which changes slowly.
      double& shift = IsRiseEvent(i) ? riseShift : setShift;
      DayNumber root = 0;
      const std::optional<double> near = GridPointNear(
          g, std::clamp(guess + shift, std::min(low.t, high.t), std::max(low.t, high.t)), rate,
          before, midnight, &root);
      shift = near ? root - guess : 0;
      events.Events[i] =
          RiseSetEventAt(near ? *near
                              : CrossingFrom(g, guess, low.t, low.value - level, high.t,
                                             high.value - level, before, midnight),
                         RiseSetOutcome::Settled);
    }
  }
  return events;
}

MoonCrossings MoonDayEvents(const Sky& sky, std::chrono::year_month_day date,
                            const Location& location, Int16 zone) {
  const Site place(location);
  const DayNumber midnight = ZoneMidnight(date, zone);
  const auto g = [&](DayNumber t) { return MoonExcess(sky, t, place); };
  // Hourly samples from an hour before the day to an hour after it; the
  // altitude turns only near the culminations, about 12 h apart, and each
  // turn is found exactly, so no pair of crossings between samples is missed.
  // The Earth's turn moves an altitude by at most 15.04 degrees an hour times
  // the cosine of the latitude, and the Moon's own motion, its parallax and
  // its semidiameter add less than one: so the samples between two on one
  // side of zero, each further from it than that change times the hours to
  // the middle between them (and than one hour's), are left out. g keeps
  // that side through them, and no extreme within an hour of them reaches
  // zero; so are the turns at the two beside them.
  constexpr int Samples = 27;
  const double hourlyChange = 15.1 * std::cos(location.Latitude * ERFA_DD2R) + 2;  // degrees
  std::array<Extreme, Samples> points;
  std::array<bool, Samples> known{};
  const auto sample = [&](int k) {
    const DayNumber t = midnight + (k - 1) / 24.0;
    points[k] = {t, g(t)};
    known[k] = true;
  };
  // The samples needed strictly between the known samples i and j.
  const auto fill = [&](const auto& self, int i, int j) -> void {
    if (j - i < 2) return;
    const double reach = hourlyChange * std::max((j - i) / 2.0, 1.0);
    const Extreme& a = points[i];
    const Extreme& b = points[j];
    if ((a.value < 0) == (b.value < 0) && std::fabs(a.value) > reach &&
        std::fabs(b.value) > reach) {
      return;
    }
    const int m = (i + j) / 2;
    sample(m);
    self(self, i, m);
    self(self, m, j);
  };
  sample(0);
  sample(Samples - 1);
  fill(fill, 0, Samples - 1);
  // The samples and extremes in order, each with its sample's number (-1 for
  // an extreme).
  std::vector<Extreme> all;
  std::vector<int> numbers;
  all.reserve(Samples + 4);
  numbers.reserve(Samples + 4);
  const auto add = [&](const Extreme& p, int number) {
    all.push_back(p);
    numbers.push_back(number);
  };
  add(points[0], 0);
  for (int k = 1; k + 1 < Samples; ++k) {
    if (!known[k]) continue;
    if (!known[k - 1] || !known[k + 1]) {
      add(points[k], k);
      continue;
    }
    const double before = points[k].value - points[k - 1].value;
    const double after = points[k + 1].value - points[k].value;
    // An extreme on the side of its sample's own sign (ExtremeNear returns
    // the sample where nothing beyond it is found) brings no crossing.
    const double sign = before > 0 ? 1 : -1;
    if (before * after < 0 && (sign < 0) != (points[k].value < 0)) {
      const Extreme e = ExtremeNear(g, points[k].t, sign, 1 / 24.0);
      if (e.t < points[k].t) {
        add(e, -1);
        add(points[k], k);
      } else {
        add(points[k], k);
        add(e, -1);
      }
    } else {
      add(points[k], k);
    }
  }
  add(points[Samples - 1], Samples - 1);

  MoonCrossings result;
  for (std::size_t k = 0; k + 1 < all.size(); ++k) {
    const Extreme& a = all[k];
    const Extreme& b = all[k + 1];
    if ((a.value < 0) == (b.value < 0) || b.t <= a.t) continue;
    // Between two samples with their neighbours known, the cubic through
    // the four estimates the root.
    std::optional<double> near;
    const int n = numbers[k];
    if (n >= 1 && numbers[k + 1] == n + 1 && n + 2 < Samples && known[n - 1] && known[n + 2]) {
      const SampleCubic p{points[n - 1].value, a.value, b.value, points[n + 2].value};
      const double x = p.Root();
      near = GridPointNear(g, a.t + x * (b.t - a.t), p.Slope(x) / (b.t - a.t), a.value, midnight);
    }
    const double t =
        near ? *near : CrossingOnGrid(g, a.value, Root(g, a.t, a.value, b.t, b.value), midnight);
    if (t < 0 || t >= 24) continue;
    (b.value > a.value ? result.Rises : result.Sets).push_back(t);
  }
  return result;
}

MoonDay MoonDayOf(const Sky& sky, std::chrono::year_month_day date, const Location& place,
                  Int16 zone) {
  const MoonCrossings crossings = MoonDayEvents(sky, date, place, zone);
  MoonDay day;
  day.RiseOnDay = !crossings.Rises.empty();
  day.SetOnDay = !crossings.Sets.empty();
  if (!day.RiseOnDay || !day.SetOnDay) {
    const DayNumber noon = ZoneMidnight(date, zone) + 0.5;
    const bool above = MoonExcess(sky, noon, Site(place)) > 0;
    day.Rise = day.Set = day.LastSet = RiseSetEventAt(
        12 + zone, above ? RiseSetOutcome::AlwaysAbove : RiseSetOutcome::AlwaysBelow);
  }
  if (day.RiseOnDay) day.Rise = RiseSetEventAt(crossings.Rises.front(), RiseSetOutcome::Settled);
  if (day.SetOnDay) {
    day.Set = RiseSetEventAt(crossings.Sets.front(), RiseSetOutcome::Settled);
    day.LastSet = RiseSetEventAt(crossings.Sets.back(), RiseSetOutcome::Settled);
  }
  return day;
}

}  // namespace tavren::precise
