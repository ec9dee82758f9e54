// The settings behind the reference files in testdata/: a place and its zone,
// the European daylight-saving rules, every block on, 2024-12-21 to 2025-12-21.
// Tests and benchmarks start from these and change what their case is about.
#pragma once

#include <chrono>

#include "datafile/settings.h"

namespace tavren::testing {

struct PlaceAndZone {
  tavren::Place Place;
  Int16 ZoneHours;
};

inline constexpr PlaceAndZone Barcelona{{ArcMinutes(41, 23), ArcMinutes(2, 11)},
                                        1};  // default-2024-12-21.txt
inline constexpr PlaceAndZone Sydney{{-ArcMinutes(33, 52), ArcMinutes(151, 12)},
                                     10};  // south-2024-12-21.txt

// More places around the world, for files made under other skies.
inline constexpr PlaceAndZone Samoa{{-ArcMinutes(13, 50), -ArcMinutes(171, 45)}, -12};
inline constexpr PlaceAndZone Wellington{{-ArcMinutes(41, 17), ArcMinutes(174, 47)}, 12};
inline constexpr PlaceAndZone NewYork{{ArcMinutes(40, 43), -ArcMinutes(74, 0)}, -5};
inline constexpr PlaceAndZone Greenwich{{ArcMinutes(51, 29), 0}, 0};
inline constexpr PlaceAndZone Tromso{{ArcMinutes(69, 39), ArcMinutes(18, 57)},
                                     1};  // polar day and night in the sun table

// Last Sunday of March at 02:00 is 03:00, last Sunday of October at 03:00 is 02:00.
inline constexpr ClockRule EuropeanSpring{LastOccurrence, 7, 3, 2, 3};
inline constexpr ClockRule EuropeanAutumn{LastOccurrence, 7, 10, 3, 2};

inline GenerationSettings ReferenceSettings(const PlaceAndZone& place = Barcelona) {
  using namespace std::chrono;
  GenerationSettings s;
  s.Place = place.Place;
  s.ZoneHours = place.ZoneHours;
  s.WantSunData = s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = true;
  s.StartDate = 2024y / December / 21;
  s.EndDate = 2025y / December / 21;
  s.DstRules = {EuropeanSpring, EuropeanAutumn};
  return s;
}

}  // namespace tavren::testing
