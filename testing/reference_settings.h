// The settings behind the reference files in testdata/: a place and its zone,
// the European daylight-saving rules, every block on, 2024-12-21 to 2025-12-21.
// Tests and benchmarks start from these and change what their case is about.
#pragma once

#include <chrono>

#include "datafile/settings.h"

namespace tavren::testing {

// Degrees and minutes both carry the sign of the hemisphere, as in the settings.
struct Place {
  double LatitudeDegrees, LatitudeMinutes, LongitudeDegrees, LongitudeMinutes;
  Int16 ZoneHours;
};

inline constexpr Place Barcelona{41, 23, 2, 11, 1};    // default-2024-12-21.txt
inline constexpr Place Sydney{-33, -52, 151, 12, 10};  // south-2024-12-21.txt

inline GenerationSettings ReferenceSettings(const Place& place = Barcelona) {
  using namespace std::chrono;
  GenerationSettings s;
  s.LatitudeDegrees = place.LatitudeDegrees;
  s.LatitudeMinutes = place.LatitudeMinutes;
  s.LongitudeDegrees = place.LongitudeDegrees;
  s.LongitudeMinutes = place.LongitudeMinutes;
  s.ZoneHours = place.ZoneHours;
  s.WantSunData = s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = true;
  s.StartDate = 2024y / December / 21;
  s.EndDate = 2025y / December / 21;
  s.DstRules[0] = {4, 6, 2, 2, 3};  // last Sunday of March at 02:00 is 03:00
  s.DstRules[1] = {4, 6, 9, 3, 2};  // last Sunday of October at 03:00 is 02:00
  return s;
}

}  // namespace tavren::testing
