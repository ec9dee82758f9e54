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

// SunPosition(d).EclipticLongitude to the last bit: the orbit alone, without
// the equatorial conversion, for searches that read nothing else.
double SunEclipticLongitude(DayNumber d);

}  // namespace tavren
