// The precise method's source as app/ makes it (app/precise_source.cpp).
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "astronom/day_source.h"
#include "astronom/place.h"
#include "calendar/numbers.h"
#include "datafile/threads.h"

namespace tavren {

struct DateSpan {
  std::chrono::year_month_day First, Last;  // in order
};

// A precise source at the place for Sun() on `sun` and Moon() on `moon`, its
// sky computed on the team.
std::unique_ptr<DaySource> MakePreciseSource(const Place& place, Int16 zone,
                                             std::optional<DateSpan> sun,
                                             std::optional<DateSpan> moon, WorkTeam& team);

}  // namespace tavren
