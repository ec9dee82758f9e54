// precise/: the precise method's sky. The Sun's and the Moon's apparent places
// from ERFA, the IAU's standard routines (Earth eraEpv00, Moon eraMoon98,
// precession-nutation IAU 2000B), with light time and aberration, referred to
// the true equator and equinox of date. This is the one library that links
// ERFA; calendar/, astronom/ and datafile/ never do.
//
// Moments are the library's day numbers (days from 2000 January 0.0 UT) in
// UT, the clock's time; Terrestrial Time is UT + DeltaTSeconds. Angles are in
// degrees.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "astronom/elements.h"
#include "calendar/daynumber.h"

namespace tavren {
class WorkTeam;  // parallel/work_team.h: the threads of one run, inside the build only
}  // namespace tavren

namespace tavren::precise {

// Every moment this library finds (rises, sets, twilights, culminations,
// the Sun's longitude moments) lies on a grid of MomentStepsPerHour, so that
// a precise file does not depend on the mathematics library the program is
// linked with: the page's WebAssembly brings its own sin and atan2, whose last
// bits move a moment by a few units in the last place of its day number, and
// the sun fit's choices and the rounding to minutes would carry that into the
// file. A crossing takes the grid point nearest the crossing itself, decided
// by its function's sign between the two grid points around it, not by the
// moment found; what follows is arithmetic on grid values, the same anywhere.
inline constexpr double MomentStepsPerHour = 60 * 64;  // a 64th of a minute, under a second

// Terrestrial Time less UT, seconds, for a decimal year: the polynomials of
// Espenak and Meeus (2006), fitted to the observed values from 1800 to 2005
// and extrapolated after (62.92 + 0.32217 t + 0.005589 t^2, t = year - 2000,
// to 2050; their long-term parabola with its joining term to 2150).
double DeltaTSeconds(double year);

// The same at a moment, its year reckoned in Julian years from 2000.
double DeltaTSecondsAt(DayNumber ut);

// Where the Sun or the Moon appears from the Earth's centre.
struct ApparentPlace {
  double RightAscension = 0;     // [0, 360), true equator and equinox of date
  double Declination = 0;        //
  double Distance = 0;           // km, at the moment the light left the body
  double EclipticLongitude = 0;  // [0, 360), true ecliptic and equinox of date
  double EclipticLatitude = 0;   //
};

// The apparent place of the Sun (body 0) or the Moon (body 1) at UT `ut`,
// computed afresh. Throws std::invalid_argument for another body.
ApparentPlace ApparentPlaceOf(Body body, DayNumber ut);

// Greenwich apparent sidereal time at UT `ut`, [0, 360).
double ApparentSiderealTime(DayNumber ut);

// The Sun's apparent longitude (true ecliptic of date), [0, 360).
double SunApparentLongitude(DayNumber ut);

// The first moment (UT) from `from` on at which the Sun's apparent longitude
// reaches `target` degrees: the moment grid's point nearest it (sky.h).
DayNumber SunLongitudeMoment(double target, DayNumber from);

// Which bodies a Sky holds.
enum class SkyBodies { Sun, SunAndMoon };

// The apparent places of the Sun (and the Moon) and the sidereal time over a
// span of UT days, from places computed at fixed steps (the Sun every 4 days,
// the Moon every 12 hours) and interpolated by cubics between them: within
// 0.25" of the places computed afresh for the Sun (the nutation's shortest
// terms), within 1" for the Moon, and the sidereal time within 0.1". The
// fixed places are ERFA's to a unit or two in their last place, its series
// evaluated many places at a time. Moments outside the span (with a margin of
// a day) are an error. The places are computed on up to `threads` threads (1:
// on the calling thread alone), or on a run's team; each is the same for any
// count.
class Sky {
 public:
  Sky(DayNumber from, DayNumber to, SkyBodies bodies, unsigned threads = 1);
  Sky(DayNumber from, DayNumber to, SkyBodies bodies, WorkTeam& team);
  // The Sun over one span and the Moon over another; where the Moon's begins
  // first, the Sun's reaches back to it by whole steps of the Sun's places,
  // which stay where `sunFrom` puts them.
  Sky(DayNumber sunFrom, DayNumber sunTo, DayNumber moonFrom, DayNumber moonTo,
      unsigned threads = 1);
  Sky(DayNumber sunFrom, DayNumber sunTo, DayNumber moonFrom, DayNumber moonTo, WorkTeam& team);

  // Geocentric apparent vector on the true equator of date, km.
  std::array<double, 3> Vector(Body body, DayNumber ut) const;
  double SiderealTime(DayNumber ut) const;  // Greenwich apparent, degrees
  // The two at one moment, each to the last bit as above, for less.
  struct Sight {
    std::array<double, 3> Vector;
    double SiderealTime;
  };
  Sight SightOf(Body body, DayNumber ut) const;
  bool HasMoon() const { return !moon_.empty(); }
  // Whether Vector and SiderealTime serve this moment for every body held.
  bool Covers(DayNumber ut) const;

 private:
  struct Node {
    std::array<double, 3> sun{};            // apparent, true of date, km
    std::array<double, 3> earthVelocity{};  // barycentric, in units of c
    double sunDistance = 0;                 // au
    double equationOfEquinoxes = 0;         // radians
  };
  Sky(DayNumber sunFrom, DayNumber sunTo, bool withMoon, DayNumber moonFrom, DayNumber moonTo,
      WorkTeam& team);
  // Where a moment falls among the places: the node before it and the
  // fraction of a step past that node.
  struct Cell {
    std::size_t Node;
    double Fraction;
  };
  static Cell CellOf(DayNumber ut, DayNumber first, double step, std::size_t count);
  std::array<double, 3> SunAt(Cell c) const;
  std::array<double, 3> MoonAt(Cell c) const;
  double SiderealTime(DayNumber ut, Cell sun) const;

  DayNumber sunFirst_ = 0;
  std::vector<Node> sun_;
  DayNumber moonFirst_ = 0;
  std::vector<std::array<double, 3>> moon_;
};

}  // namespace tavren::precise
