// The exact times that the views put beside the device's, for the days of one
// place: the Sun's events and the Moon's line, by one method.
#pragma once

#include <array>
#include <chrono>
#include <memory>

#include "astronom/place.h"
#include "astronom/riseset.h"

namespace tavren {

// The place of the exact times; the zone is the file's.
struct ShownPlace {
  tavren::Place Where;
  Int16 Zone = 0;
};

class ExactTimes {
 public:
  virtual ~ExactTimes() = default;
  // The Sun's twelve events and its transit on the date, in zone hours from
  // the date's 0h.
  virtual DayEvents Sun(std::chrono::year_month_day date) const = 0;
  // The Moon's rise and set as a Moon line holds them, in zone hours from
  // the date's 0h: without a rise on the date the next one (24 h or more),
  // without a set the one before (below 0).
  virtual std::array<RiseSetEvent, 2> Moon(std::chrono::year_month_day date) const = 0;
};

// The reference method's times: the astronomy library's iteration from 12h UT
// of the date, as the data file's writers run it.
std::unique_ptr<ExactTimes> ReferenceExactTimes(const ShownPlace& place);

}  // namespace tavren
