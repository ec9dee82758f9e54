#include "precise/sky.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "parallel/work_team.h"
#include "precise/internal/angles.h"
#include "precise/internal/cubic.h"
#include "precise/internal/series.h"

namespace tavren::precise {

namespace {

constexpr double Epoch = 2451543.5;  // Julian Day of day number 0
constexpr double KmPerAu = ERFA_DAU / 1000;
constexpr double SunStep = 4;         // days between the Sun's places
constexpr double MoonStep = 0.5;      // days between the Moon's places
constexpr double Margin = 1;          // days served beyond the span
constexpr std::size_t SunBlock = 64;  // the Sun's places in one run of the Earth's series
// Microseconds of work on one core, as the team sizes itself by them.
constexpr double SunBlockMicroseconds = 330;   // the Earth's series over a block
constexpr double MoonPlaceMicroseconds = 1.4;  // the Moon's series at one place

double TerrestrialTime(DayNumber ut) { return ut + DeltaTSecondsAt(ut) / ERFA_DAYSEC; }

using Vec = std::array<double, 3>;

// The Earth's heliocentric position (au) and its barycentric velocity in
// units of c at TT `tt`.
struct Earth {
  double position[3];
  double velocity[3];
  double bm1;  // sqrt(1 - v^2)
};

Earth EarthOf(const EarthMotion& m) {
  Earth e;
  for (int k = 0; k < 3; ++k) {
    e.position[k] = m.Position[k];
    e.velocity[k] = m.Velocity[k] * ERFA_AULT / ERFA_DAYSEC;
  }
  e.bm1 = std::sqrt(1 - eraPm(e.velocity) * eraPm(e.velocity));
  return e;
}

// The Earth computed afresh by ERFA.
Earth EarthAt(double tt) {
  double pvh[2][3], pvb[2][3];
  eraEpv00(Epoch, tt, pvh, pvb);
  EarthMotion m;
  for (int k = 0; k < 3; ++k) {
    m.Position[k] = pvh[0][k];
    m.Velocity[k] = pvb[1][k];
  }
  return EarthOf(m);
}

// Bias, precession and nutation IAU 2000B at TT `tt`, as eraPnm00b gives
// them, from the nutation computed once; `epsa` the mean obliquity.
struct Orientation {
  double rnpb[3][3];
  double dpsi, epsa;
};

Orientation OrientationAt(double tt) {
  Orientation o;
  double deps, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
  Nutation2000B(Epoch, tt, o.dpsi, deps);
  eraPn00(Epoch, tt, o.dpsi, deps, &o.epsa, rb, rp, rbp, rn, o.rnpb);
  return o;
}

// A geocentric direction of the reference system, light time already in it,
// moved by aberration and turned onto the true equator of date by `rnpb`; km.
Vec Apparent(double (&p)[3], double (&velocity)[3], double bm1, double sunDistance,
             double (&rnpb)[3][3]) {
  double r, u[3], ab[3], out[3];
  eraPn(p, &r, u);
  eraAb(u, velocity, sunDistance, bm1, ab);
  eraRxp(rnpb, ab, out);
  return {out[0] * r * KmPerAu, out[1] * r * KmPerAu, out[2] * r * KmPerAu};
}

// The Sun seen from the Earth: its barycentric motion over the light's
// eight minutes is a few kilometres, so the geometric direction stands.
Vec SunVector(Earth e, double (&rnpb)[3][3]) {
  double p[3] = {-e.position[0], -e.position[1], -e.position[2]};
  return Apparent(p, e.velocity, e.bm1, eraPm(e.position), rnpb);
}

// Where the Moon's light left it, from its geocentric place and motion `pv`
// (au, au per day).
void LightTimePlace(double (&pv)[2][3], double (&p)[3]) {
  const double delay = eraPm(pv[0]) * ERFA_AULT / ERFA_DAYSEC;  // days
  for (int k = 0; k < 3; ++k) p[k] = pv[0][k] - pv[1][k] * delay;
}

Vec MoonVector(double (&pv)[2][3], double (&velocity)[3], double bm1, double sunDistance,
               double (&rnpb)[3][3]) {
  double p[3];
  LightTimePlace(pv, p);
  return Apparent(p, velocity, bm1, sunDistance, rnpb);
}

ApparentPlace PlaceOf(const Vec& v, double tt) {
  ApparentPlace place;
  double ra, dec, r;
  double w[3] = {v[0], v[1], v[2]};
  eraP2s(w, &ra, &dec, &r);
  place.RightAscension = eraAnp(ra) * ERFA_DR2D;
  place.Declination = dec * ERFA_DR2D;
  place.Distance = r;
  double dpsi, deps;
  eraNut00b(Epoch, tt, &dpsi, &deps);
  const double eps = eraObl80(Epoch, tt) + deps;
  const double y = std::cos(eps) * v[1] + std::sin(eps) * v[2];
  const double z = -std::sin(eps) * v[1] + std::cos(eps) * v[2];
  place.EclipticLongitude = eraAnp(std::atan2(y, v[0])) * ERFA_DR2D;
  place.EclipticLatitude = std::atan2(z, std::hypot(v[0], y)) * ERFA_DR2D;
  return place;
}

}  // namespace

double DeltaTSecondsAt(DayNumber ut) { return DeltaTSeconds(2000 + (ut - 1) / 365.25); }

double DeltaTSeconds(double y) {
  const double u = (y - 1820) / 100;
  if (y < 1800) return -20 + 32 * u * u;
  if (y < 1860) {
    const double t = y - 1800;
    return 13.72 - 0.332447 * t + 0.0068612 * t * t + 0.0041116 * t * t * t -
           0.00037436 * t * t * t * t + 0.0000121272 * t * t * t * t * t -
           0.0000001699 * t * t * t * t * t * t + 0.000000000875 * t * t * t * t * t * t * t;
  }
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t -
           0.0004473624 * t * t * t * t + t * t * t * t * t / 233174;
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
           0.000197 * t * t * t * t;
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
           0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

ApparentPlace ApparentPlaceOf(Body body, DayNumber ut) {
  const double tt = TerrestrialTime(ut);
  Earth e = EarthAt(tt);
  double rnpb[3][3];
  eraPnm00b(Epoch, tt, rnpb);
  if (body == Sun) return PlaceOf(SunVector(e, rnpb), tt);
  if (body == Moon) {
    double pv[2][3];
    eraMoon98(Epoch, tt, pv);
    return PlaceOf(MoonVector(pv, e.velocity, e.bm1, eraPm(e.position), rnpb), tt);
  }
  throw std::invalid_argument("the precise method places the Sun and the Moon only");
}

double ApparentSiderealTime(DayNumber ut) {
  const double tt = TerrestrialTime(ut);
  return eraAnp(eraGmst00(Epoch, ut, Epoch, tt) + eraEe00b(Epoch, tt)) * ERFA_DR2D;
}

double SunApparentLongitude(DayNumber ut) { return ApparentPlaceOf(Sun, ut).EclipticLongitude; }

DayNumber SunLongitudeMoment(double target, DayNumber from) {
  // A first guess from the mean Sun, the two largest terms of its centre,
  // the aberration and the largest term of the nutation (good to a few
  // thousandths of a degree), then one Newton step on the apparent longitude,
  // which leaves well under a second.
  const auto rough = [](DayNumber d, double& rate) {
    const double n = d - 1.5;  // days from J2000.0
    const double g = (357.528 + 0.9856003 * n) * ERFA_DD2R;
    const double node = (125.04 - 0.052954 * n) * ERFA_DD2R;
    rate = 0.9856474 + (1.915 * std::cos(g) + 0.040 * std::cos(2 * g)) * 0.9856003 * ERFA_DD2R;
    return 280.460 + 0.9856474 * n + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g) - 0.00569 -
           0.00478 * std::sin(node);
  };
  double rate = 0;
  DayNumber t = from + eraAnp((target - rough(from, rate)) * ERFA_DD2R) * ERFA_DR2D / 0.9856;
  for (int i = 0; i < 3; ++i) {
    t -= eraAnpm((rough(t, rate) - target) * ERFA_DD2R) * ERFA_DR2D / rate;
  }
  t -= eraAnpm((SunApparentLongitude(t) - target) * ERFA_DD2R) * ERFA_DR2D / rate;
  // On the moment grid: the longitude at the midpoint between the two grid
  // points around t says which is nearer.
  constexpr double StepsPerDay = 24 * MomentStepsPerHour;
  double step = std::floor(t * StepsPerDay);
  const DayNumber midpoint = (step + 0.5) / StepsPerDay;
  if (eraAnpm((SunApparentLongitude(midpoint) - target) * ERFA_DD2R) < 0) ++step;
  return step / StepsPerDay;
}

namespace {

// Waits for a job of places and passes on the first failure. Every place
// goes into its own slot, so the sky is the same for any count of threads.
void Finish(WorkTeam::JobHandle& places) {
  for (const std::exception_ptr& error : places.Wait()) {
    if (error) std::rethrow_exception(error);
  }
}

// The start of the Sun's span that also serves a Moon's span starting at
// `moonFrom`: `sunFrom`, or earlier by whole steps so that the Sun's places
// stay where `sunFrom` puts them, whatever days the Moon adds.
DayNumber SunStart(DayNumber sunFrom, DayNumber moonFrom) {
  if (!(moonFrom < sunFrom)) return sunFrom;
  return sunFrom - SunStep * std::ceil((sunFrom - moonFrom) / SunStep);
}

}  // namespace

// A team of its own lives to the end of the initialiser that delegates to the
// constructor on a team, after the places are computed.
Sky::Sky(DayNumber from, DayNumber to, SkyBodies bodies, unsigned threads)
    : Sky(from, to, bodies, *std::make_unique<WorkTeam>(threads)) {}

Sky::Sky(DayNumber from, DayNumber to, SkyBodies bodies, WorkTeam& team)
    : Sky(from, to, bodies == SkyBodies::SunAndMoon, from, to, team) {}

Sky::Sky(DayNumber sunFrom, DayNumber sunTo, DayNumber moonFrom, DayNumber moonTo, unsigned threads)
    : Sky(sunFrom, sunTo, moonFrom, moonTo, *std::make_unique<WorkTeam>(threads)) {}

Sky::Sky(DayNumber sunFrom, DayNumber sunTo, DayNumber moonFrom, DayNumber moonTo, WorkTeam& team)
    : Sky(SunStart(sunFrom, moonFrom), std::max(sunTo, moonTo), true, moonFrom, moonTo, team) {}

Sky::Sky(DayNumber from, DayNumber to, bool withMoon, DayNumber moonFrom, DayNumber moonTo,
         WorkTeam& team) {
  if (to < from) std::swap(from, to);
  if (moonTo < moonFrom) std::swap(moonFrom, moonTo);
  // Two places beyond each end of the margin for the cubics.
  sunFirst_ = std::floor(from - Margin) - 2 * SunStep;
  sun_.resize(static_cast<std::size_t>(std::ceil((to + Margin - sunFirst_) / SunStep)) + 3);
  // The Earth's series run over blocks of places a fixed number from the
  // first, so that each place is the same for any count of threads.
  static const EarthSeries series(SunStep);
  const std::size_t blocks = (sun_.size() + SunBlock - 1) / SunBlock;
  WorkTeam::JobHandle sunPlaces = team.Add(blocks, SunBlockMicroseconds, [this](std::size_t block) {
    const std::size_t first = block * SunBlock;
    const std::size_t count = std::min(SunBlock, sun_.size() - first);
    double tt[SunBlock] = {};
    EarthMotion motion[SunBlock];
    for (std::size_t k = 0; k < count; ++k) {
      tt[k] = TerrestrialTime(sunFirst_ + SunStep * static_cast<double>(first + k));
    }
    series.Evaluate(Epoch, tt, count, motion);
    for (std::size_t k = 0; k < count; ++k) {
      Earth e = EarthOf(motion[k]);
      Orientation o = OrientationAt(tt[k]);
      Node& n = sun_[first + k];
      n.sun = SunVector(e, o.rnpb);
      for (int i = 0; i < 3; ++i) n.earthVelocity[i] = e.velocity[i];
      n.sunDistance = eraPm(e.position);
      // eraEe00b, its nutation and obliquity those of the place.
      n.equationOfEquinoxes = eraEe00(Epoch, tt[k], o.epsa, o.dpsi);
    }
  });
  if (!withMoon) {
    Finish(sunPlaces);
    return;
  }
  moonFirst_ = std::floor(moonFrom - Margin) - 2 * MoonStep;
  moon_.resize(static_cast<std::size_t>(std::ceil((moonTo + Margin - moonFirst_) / MoonStep)) + 3);
  // The Moon's own places need nothing of the Sun's, so they are computed
  // beside them; only their aberration, from the Earth's motion at the Sun's
  // places, waits for those.
  struct MoonPlace {
    double p[3];  // light time in it, au
    double rnpb[3][3];
  };
  std::vector<MoonPlace> moon(moon_.size());
  WorkTeam::JobHandle moonPlaces =
      team.Add(moon.size(), MoonPlaceMicroseconds, [this, &moon](std::size_t i) {
        const double tt = TerrestrialTime(moonFirst_ + MoonStep * static_cast<double>(i));
        double pv[2][3];
        Moon98(Epoch, tt, pv);
        LightTimePlace(pv, moon[i].p);
        eraCr(OrientationAt(tt).rnpb, moon[i].rnpb);
      });
  Finish(sunPlaces);
  Finish(moonPlaces);
  for (std::size_t i = 0; i < moon.size(); ++i) {
    const double ut = moonFirst_ + MoonStep * static_cast<double>(i);
    // The Earth's velocity and distance change little in a few days: taken
    // linearly from the Sun's places.
    const double x = (ut - sunFirst_) / SunStep;
    const std::size_t j = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(j);
    const Node& a = sun_[j];
    const Node& b = sun_[j + 1];
    double v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = a.earthVelocity[k] + f * (b.earthVelocity[k] - a.earthVelocity[k]);
    const double bm1 = std::sqrt(1 - eraPm(v) * eraPm(v));
    moon_[i] = Apparent(moon[i].p, v, bm1, a.sunDistance + f * (b.sunDistance - a.sunDistance),
                        moon[i].rnpb);
  }
}

namespace {

// Whether a cubic has its four places about x, the moment in steps from the
// first place (false for NaN too).
bool HasCubicAt(double x, std::size_t count) {
  return x >= 1 && x < static_cast<double>(count) - 2;
}

}  // namespace

Sky::Cell Sky::CellOf(DayNumber ut, DayNumber first, double step, std::size_t count) {
  const double x = (ut - first) / step;
  if (!HasCubicAt(x, count)) throw std::out_of_range("moment outside the span of the precise sky");
  const std::size_t j = static_cast<std::size_t>(x);
  return {j, x - static_cast<double>(j)};
}

bool Sky::Covers(DayNumber ut) const {
  return HasCubicAt((ut - sunFirst_) / SunStep, sun_.size()) &&
         (moon_.empty() || HasCubicAt((ut - moonFirst_) / MoonStep, moon_.size()));
}

std::array<double, 3> Sky::SunAt(Cell c) const {
  const std::size_t j = c.Node;
  Vec out;
  for (int k = 0; k < 3; ++k) {
    out[k] = Cubic(sun_[j - 1].sun[k], sun_[j].sun[k], sun_[j + 1].sun[k], sun_[j + 2].sun[k],
                   c.Fraction);
  }
  return out;
}

std::array<double, 3> Sky::MoonAt(Cell c) const {
  const std::size_t j = c.Node;
  Vec out;
  for (int k = 0; k < 3; ++k) {
    out[k] = Cubic(moon_[j - 1][k], moon_[j][k], moon_[j + 1][k], moon_[j + 2][k], c.Fraction);
  }
  return out;
}

double Sky::SiderealTime(DayNumber ut, Cell sun) const {
  const std::size_t j = sun.Node;
  const double ee =
      Cubic(sun_[j - 1].equationOfEquinoxes, sun_[j].equationOfEquinoxes,
            sun_[j + 1].equationOfEquinoxes, sun_[j + 2].equationOfEquinoxes, sun.Fraction);
  return NormalAngle(MeanSiderealTime(Epoch, ut, Epoch, TerrestrialTime(ut)) + ee) * ERFA_DR2D;
}

std::array<double, 3> Sky::Vector(Body body, DayNumber ut) const {
  if (body == Sun) return SunAt(CellOf(ut, sunFirst_, SunStep, sun_.size()));
  if (body == Moon && !moon_.empty()) {
    return MoonAt(CellOf(ut, moonFirst_, MoonStep, moon_.size()));
  }
  throw std::invalid_argument("body not in this precise sky");
}

double Sky::SiderealTime(DayNumber ut) const {
  return SiderealTime(ut, CellOf(ut, sunFirst_, SunStep, sun_.size()));
}

Sky::Sight Sky::SightOf(Body body, DayNumber ut) const {
  if (body == Sun) {
    const Cell sun = CellOf(ut, sunFirst_, SunStep, sun_.size());
    return {SunAt(sun), SiderealTime(ut, sun)};
  }
  if (body == Moon && !moon_.empty()) {
    const Cell moon = CellOf(ut, moonFirst_, MoonStep, moon_.size());
    return {MoonAt(moon), SiderealTime(ut)};
  }
  throw std::invalid_argument("body not in this precise sky");
}

}  // namespace tavren::precise
