// A precise reference for the astronomy library, built on ERFA: the standard
// routines' Earth (eraEpv00) and Moon (eraMoon98), the planets from VSOP87,
// with light time, aberration, precession and nutation. For the tests and the
// accuracy tool only; the libraries never depend on it.
//
// Moments are the library's day numbers (days from 2000 January 0.0 UT);
// UT1 is taken as UT and Terrestrial Time as UT + DeltaT. Bodies use the
// library's numbers: 0 Sun, 1 Moon, 2 Mercury to 8 Neptune. Angles in degrees.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace tavren::reference {

// Terrestrial Time less UT, seconds, for a decimal year: the precise
// method's published model, so that both count the same clock.
double DeltaTSeconds(double year);

// A position on the sky from the Earth's centre.
struct SkyPlace {
  double RightAscension = 0;  // [0, 360)
  double Declination = 0;
  double Distance = 0;  // astronomical units
};

// Where the body appears from the Earth's centre: light time and aberration
// applied, referred to the true equator and equinox of date.
SkyPlace ApparentPlace(int body, double dayNumber);

// The body's geometric position from the Earth's centre (no light time, no
// aberration), referred to the mean equator and equinox of date.
SkyPlace GeometricPlace(int body, double dayNumber);

// The Sun's ecliptic longitude: geometric on the mean ecliptic of date, or
// apparent (aberration, nutation) on the true ecliptic of date.
double SunGeometricLongitude(double dayNumber);
double SunApparentLongitude(double dayNumber);

// Altitude of the body's centre above the horizon of an observer on the
// Earth's surface (geodetic latitude and east longitude, sea level), with the
// parallax and without refraction.
double TopocentricAltitude(int body, double dayNumber, double latitude, double longitude);

// The altitude of the Moon's upper limb, as TopocentricAltitude its centre's
// plus its semidiameter seen from the place. The almanacs' moonrise and
// moonset are where it stands at -34', the usual refraction at the horizon.
double MoonUpperLimbAltitude(double dayNumber, double latitude, double longitude);

// Every moonrise and moonset in [from, to) (day numbers, UT, in order) at
// the place, as the almanacs define them (the upper limb at -34'), by brute
// force: the altitude sampled every five minutes and each crossing narrowed
// by halving to well under a second. Independent of the precise method's
// search, which finds the crossings from the Moon's culminations.
struct MoonCrossingTimes {
  std::vector<double> Rises, Sets;
};
MoonCrossingTimes MoonCrossings(double from, double to, double latitude, double longitude);

// The body's apparent hour angle from the Earth's centre at east longitude
// `longitude`, in (-180, 180]: 0 at its upper transit.
double HourAngle(int body, double dayNumber, double longitude);

// The first moment in [from, to) (day numbers) at which f(t) rises (or
// sets) through zero, from samples ten minutes apart narrowed by halving to
// well under a second; none without a crossing.
std::optional<double> FirstCrossing(const std::function<double(double)>& f, double from, double to,
                                    bool rise);

}  // namespace tavren::reference
