// The observing place: latitude and longitude in whole arc-minutes, each with
// one sign (north and east positive), as the data file's users give it.
#pragma once

#include "calendar/numbers.h"

namespace tavren {

inline constexpr int ArcMinutesPerDegree = 60;

// Whole degrees and minutes of one coordinate, both with the coordinate's
// sign: 41° 23' S is -41 and -23.
struct DegreesMinutes {
  Int16 Degrees = 0;
  Int16 Minutes = 0;
};

// The arc-minutes of an angle given as whole degrees and minutes, neither
// negative; negate the result for the south or the west.
constexpr Int16 ArcMinutes(int degrees, int minutes) {
  return static_cast<Int16>(degrees * ArcMinutesPerDegree + minutes);
}

constexpr DegreesMinutes SplitArcMinutes(Int16 arcMinutes) {
  // Truncating division: the minutes keep the sign of the degrees.
  return {static_cast<Int16>(arcMinutes / ArcMinutesPerDegree),
          static_cast<Int16>(arcMinutes % ArcMinutesPerDegree)};
}

// An angle in arc-minutes as decimal degrees, degrees + minutes / 60, summed
// in that order so that every place keeps the same double.
constexpr double DecimalDegrees(Int16 arcMinutes) {
  const DegreesMinutes p = SplitArcMinutes(arcMinutes);
  return static_cast<double>(p.Degrees) + static_cast<double>(p.Minutes) / ArcMinutesPerDegree;
}

struct Place {
  Int16 Latitude = 0;   // arc-minutes, north positive, at most 90 degrees
  Int16 Longitude = 0;  // arc-minutes, east positive, at most 180 degrees

  double LatitudeDegrees() const { return DecimalDegrees(Latitude); }
  double LongitudeDegrees() const { return DecimalDegrees(Longitude); }

  friend bool operator==(const Place&, const Place&) = default;
};

inline constexpr int MaxLatitudeArcMinutes = 90 * ArcMinutesPerDegree;
inline constexpr int MaxLongitudeArcMinutes = 180 * ArcMinutesPerDegree;

}  // namespace tavren
