// The position record of every body, and the Sun's position.
#pragma once

#include "astronom/elements.h"
#include "astronom/math.h"
#include "calendar/daynumber.h"

namespace tavren {

// Everything computed for one body at one moment. Angles in degrees. Fields a
// routine does not compute stay zero.
struct BodyPosition {
  Body BodyIndex = 0;
  OrbitalElements Elements;  // the elements the record was computed from
  // Sun: Earth-Sun distance (AU); planet: heliocentric (AU); Moon: geocentric
  // (Earth radii).
  double Distance = 0;
  double TrueAnomaly = 0;     // as the two-argument arctangent gives it, (-90, 270)
  RectCoords Equatorial;      // in the unit of Distance
  double RightAscension = 0;  // [0, 360)
  double Declination = 0;
  RectCoords Ecliptic;  // in the unit of Distance
  double EclipticLongitude = 0;
  double EclipticLatitude = 0;
  double ApparentDiameter = 0;  // seconds of arc
  double PhaseAngle = 0;        // Sun-body-Earth angle
  double Elongation = 0;        // from the Sun
  double Phase = 0;             // illuminated fraction of the disc, 0 to 1
  double Magnitude = 0;         // visual magnitude
};

// The Sun's geocentric position at day number d: distance, true anomaly,
// ecliptic longitude in [0, 360) (latitude 0), ecliptic and equatorial vectors
// in AU, right ascension in [0, 360) and declination. No aberration, nutation
// or light time. The last five fields stay zero.
BodyPosition SunPosition(DayNumber d);

namespace detail {
// SunPosition(d) from sunElements = ComputeElements(Sun, d), for callers that
// need those elements anyway; the result is the same to the last bit.
BodyPosition SunPositionFromElements(const OrbitalElements& sunElements, DayNumber d);

// What the rise and set iteration reads of a position, degrees.
struct RaDec {
  double RightAscension = 0, Declination = 0;
};

// SunPositionFromElements(sunElements, d)'s right ascension and declination,
// to the last bit, without the rest of the record.
RaDec SunRaDec(const OrbitalElements& sunElements, DayNumber d);

// SunElements and SunRaDec of two moments at once, each to the last bit what
// it is alone. The steps alternate between the two moments, so that the
// processor works on both chains of sines and arctangents at a time.
void SunRaDecPair(const DayNumber (&t)[2], OrbitalElements (&elements)[2], RaDec (&out)[2]);

// The right ascension and declination of two ecliptic places at moments t,
// side by side: RotateAboutAxis by the obliquity, then RectToSpherical, each
// to the last bit what it is alone.
void EquatorialRaDecPair(const DayNumber (&t)[2], const RectCoords (&ecliptic)[2], RaDec (&out)[2]);

// SunPosition(d).EclipticLongitude to the last bit: the orbit alone, without
// the equatorial conversion.
double SunEclipticLongitude(DayNumber d);
}  // namespace detail

}  // namespace tavren
