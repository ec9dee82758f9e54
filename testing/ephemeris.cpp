#include "testing/ephemeris.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/jupiter.h>
#include <libnova/mars.h>
#include <libnova/mercury.h>
#include <libnova/neptune.h>
#include <libnova/saturn.h>
#include <libnova/uranus.h>
#include <libnova/venus.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "precise/sky.h"

namespace tavren::reference {
namespace {

constexpr double DayNumberEpoch = 2451543.5;  // Julian Day of day number 0

struct Moment {
  double ut;  // day number, UT
  double tt;  // day number, Terrestrial Time
};

Moment MomentOf(double dayNumber) {
  const double year = 2000 + (dayNumber - 1) / 365.25;
  return {dayNumber, dayNumber + DeltaTSeconds(year) / ERFA_DAYSEC};
}

using Vector = double[3];

void Copy(const double from[3], double to[3]) {
  for (int k = 0; k < 3; ++k) to[k] = from[k];
}

// A planet's heliocentric vector in the celestial reference system, AU, from
// VSOP87: ERFA's own planetary theory is good only to an arcminute or so over
// the tests' years, as coarse as the tolerances it would check.
void PlanetHeliocentric(int body, double tt, double out[3]) {
  using Theory = void (*)(double, ln_helio_posn*);
  static constexpr Theory Theories[] = {ln_get_mercury_helio_coords, ln_get_venus_helio_coords,
                                        ln_get_mars_helio_coords,    ln_get_jupiter_helio_coords,
                                        ln_get_saturn_helio_coords,  ln_get_uranus_helio_coords,
                                        ln_get_neptune_helio_coords};
  ln_helio_posn h;
  Theories[body - 2](DayNumberEpoch + tt, &h);
  // The series' frame is the ecliptic and equinox of J2000, which stands a
  // few milliarcseconds from the reference system's axes.
  double ecliptic[3];
  eraS2c(h.L * ERFA_DD2R, h.B * ERFA_DD2R, ecliptic);
  const double eps = eraObl06(ERFA_DJ00, 0);
  out[0] = ecliptic[0];
  out[1] = std::cos(eps) * ecliptic[1] - std::sin(eps) * ecliptic[2];
  out[2] = std::sin(eps) * ecliptic[1] + std::cos(eps) * ecliptic[2];
  for (int k = 0; k < 3; ++k) out[k] *= h.R;
}

// The body's geocentric vector in the celestial reference system, AU, at
// the moment the light left it (when lightTime), and the Earth's barycentric
// velocity (AU a day) and distance from the Sun.
struct Geocentric {
  Vector p;
  Vector earthVelocity;
  double sunDistance;
};

Geocentric GeocentricVector(int body, double tt, bool lightTime) {
  double pvh[2][3], pvb[2][3];
  eraEpv00(DayNumberEpoch, tt, pvh, pvb);
  Geocentric g;
  Copy(pvb[1], g.earthVelocity);
  g.sunDistance = eraPm(pvh[0]);
  double delay = 0;  // days
  for (int pass = 0; pass < (lightTime ? 3 : 1); ++pass) {
    double pv[2][3];
    if (body == 0) {
      for (int k = 0; k < 3; ++k) g.p[k] = -pvh[0][k];
    } else if (body == 1) {
      eraMoon98(DayNumberEpoch, tt - delay, pv);
      Copy(pv[0], g.p);
    } else if (body >= 2 && body <= 8) {
      PlanetHeliocentric(body, tt - delay, pv[0]);
      for (int k = 0; k < 3; ++k) g.p[k] = pv[0][k] - pvh[0][k];
    } else {
      throw std::invalid_argument("body outside 0..8");
    }
    delay = eraPm(g.p) * ERFA_AULT / ERFA_DAYSEC;
  }
  return g;
}

// The body's apparent geocentric vector on the true equator of date, AU, and
// the matrix that took it there from the celestial reference system.
void Apparent(int body, double tt, double out[3], double rnpb[3][3]) {
  Geocentric g = GeocentricVector(body, tt, true);
  double r, u[3], v[3], ab[3];
  eraPn(g.p, &r, u);
  for (int k = 0; k < 3; ++k) v[k] = g.earthVelocity[k] * ERFA_AULT / ERFA_DAYSEC;
  eraAb(u, v, g.sunDistance, std::sqrt(1 - eraPm(v) * eraPm(v)), ab);
  eraPnm06a(DayNumberEpoch, tt, rnpb);
  eraRxp(rnpb, ab, out);
  for (int k = 0; k < 3; ++k) out[k] *= r;
}

void Apparent(int body, double tt, double out[3]) {
  double rnpb[3][3];
  Apparent(body, tt, out, rnpb);
}

// The body's geometric geocentric vector on the mean equator of date, AU.
void Geometric(int body, double tt, double out[3]) {
  Geocentric g = GeocentricVector(body, tt, false);
  double rbp[3][3];
  eraPmat06(DayNumberEpoch, tt, rbp);
  eraRxp(rbp, g.p, out);
}

SkyPlace PlaceOf(double v[3]) {
  double ra, dec, r;
  eraP2s(v, &ra, &dec, &r);
  return {eraAnp(ra) * ERFA_DR2D, dec * ERFA_DR2D, r};
}

// Longitude of an equatorial vector on the ecliptic of obliquity eps.
double EclipticLongitude(const double v[3], double eps) {
  const double y = std::cos(eps) * v[1] + std::sin(eps) * v[2];
  return eraAnp(std::atan2(y, v[0])) * ERFA_DR2D;
}

}  // namespace

double DeltaTSeconds(double year) { return precise::DeltaTSeconds(year); }

SkyPlace ApparentPlace(int body, double dayNumber) {
  double v[3];
  Apparent(body, MomentOf(dayNumber).tt, v);
  return PlaceOf(v);
}

SkyPlace GeometricPlace(int body, double dayNumber) {
  double v[3];
  Geometric(body, MomentOf(dayNumber).tt, v);
  return PlaceOf(v);
}

double SunGeometricLongitude(double dayNumber) {
  const double tt = MomentOf(dayNumber).tt;
  double v[3];
  Geometric(0, tt, v);
  return EclipticLongitude(v, eraObl06(DayNumberEpoch, tt));
}

double SunApparentLongitude(double dayNumber) {
  const double tt = MomentOf(dayNumber).tt;
  double v[3], dpsi, deps;
  Apparent(0, tt, v);
  eraNut06a(DayNumberEpoch, tt, &dpsi, &deps);
  return EclipticLongitude(v, eraObl06(DayNumberEpoch, tt) + deps);
}

namespace {

// The apparent geocentric vector and the Greenwich apparent sidereal time
// (radians) of one moment.
double ApparentWithSiderealTime(int body, double dayNumber, double v[3]) {
  const Moment m = MomentOf(dayNumber);
  double rnpb[3][3];
  Apparent(body, m.tt, v, rnpb);
  return eraGst06(DayNumberEpoch, m.ut, DayNumberEpoch, m.tt, rnpb);
}

}  // namespace

namespace {

struct Topocentric {
  double altitude;  // degrees
  double distance;  // astronomical units
};

Topocentric TopocentricOf(int body, double dayNumber, double latitude, double longitude) {
  double v[3];
  const double gast = ApparentWithSiderealTime(body, dayNumber, v);
  // The observer on the true equator of date, turned by the sidereal time
  // (polar motion ignored).
  double xyz[3];
  eraGd2gc(1, longitude * ERFA_DD2R, latitude * ERFA_DD2R, 0, xyz);
  const double c = std::cos(gast), s = std::sin(gast);
  const double observer[3] = {(c * xyz[0] - s * xyz[1]) / ERFA_DAU,
                              (s * xyz[0] + c * xyz[1]) / ERFA_DAU, xyz[2] / ERFA_DAU};
  for (int k = 0; k < 3; ++k) v[k] -= observer[k];
  double ra, dec, r;
  eraP2s(v, &ra, &dec, &r);
  const double lat = latitude * ERFA_DD2R;
  const double hourAngle = gast + longitude * ERFA_DD2R - ra;
  const double sinAlt =
      std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
  return {std::asin(sinAlt) * ERFA_DR2D, r};
}

}  // namespace

double TopocentricAltitude(int body, double dayNumber, double latitude, double longitude) {
  return TopocentricOf(body, dayNumber, latitude, longitude).altitude;
}

double MoonUpperLimbAltitude(double dayNumber, double latitude, double longitude) {
  // The Moon's radius in the Earth's equatorial radii, as the almanacs take it.
  constexpr double RadiusRatio = 0.2725076, EarthRadius = 6378137;  // metres
  const Topocentric t = TopocentricOf(1, dayNumber, latitude, longitude);
  return t.altitude + std::asin(RadiusRatio * EarthRadius / (t.distance * ERFA_DAU)) * ERFA_DR2D;
}

std::optional<double> FirstCrossing(const std::function<double(double)>& f, double from, double to,
                                    bool rise) {
  constexpr double Step = 10.0 / 1440;
  for (double lo = from; lo < to; lo += Step) {
    double a = lo, b = std::min(lo + Step, to);
    if ((f(a) < 0) != rise || (f(b) < 0) == rise) continue;
    for (int i = 0; i < 20; ++i) {
      const double mid = 0.5 * (a + b);
      ((f(mid) < 0) == rise ? a : b) = mid;
    }
    return 0.5 * (a + b);
  }
  return std::nullopt;
}

MoonCrossingTimes MoonCrossings(double from, double to, double latitude, double longitude) {
  constexpr double Step = 5.0 / 1440;
  const auto g = [&](double t) {
    return MoonUpperLimbAltitude(t, latitude, longitude) + 34.0 / 60;
  };
  MoonCrossingTimes found;
  double a = from, ga = g(a);
  for (double b = std::min(from + Step, to); a < to; b = std::min(b + Step, to)) {
    const double gb = g(b);
    if ((ga < 0) != (gb < 0)) {
      double lo = a, hi = b;
      for (int i = 0; i < 24; ++i) {
        const double mid = 0.5 * (lo + hi);
        ((g(mid) < 0) == (ga < 0) ? lo : hi) = mid;
      }
      (ga < 0 ? found.Rises : found.Sets).push_back(0.5 * (lo + hi));
    }
    a = b;
    ga = gb;
  }
  return found;
}

double HourAngle(int body, double dayNumber, double longitude) {
  double v[3];
  const double gast = ApparentWithSiderealTime(body, dayNumber, v);
  double ra, dec, r;
  eraP2s(v, &ra, &dec, &r);
  return eraAnpm(gast + longitude * ERFA_DD2R - ra) * ERFA_DR2D;
}

}  // namespace tavren::reference
