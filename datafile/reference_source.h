// The reference method's days: the astronomy library's iteration, as the data
// file has always been written from it.
#pragma once

#include "astronom/day_source.h"
#include "astronom/place.h"
#include "calendar/numbers.h"

namespace tavren {

// The most steps a search for a longitude of the Sun takes.
inline constexpr int SignSearchSteps = 500;

class ReferenceDaySource final : public DaySource {
 public:
  ReferenceDaySource(const Place& place, Int16 zoneHours) : place_(place), zone_(zoneHours) {}

  // ComputeSettledDayEvents from 12h UT of the date: hours after 0h UT of the
  // date plus the zone, so that an event may lie before 0 or after 24; an
  // event that does not happen holds the iteration's estimate (12 + zone when
  // the first pass does not reach the altitude).
  DayEvents Sun(std::chrono::year_month_day date) const override;

  // The horizon rise and set of ComputeSettledDayEvents from 12h UT of the
  // date: a rise before 0 h is not on the day, nor a set after 24 h; the
  // last set is the set. A line looks one day each way.
  MoonDay Moon(std::chrono::year_month_day date) const override;
  MoonLineReach MoonReach() const override { return {1, false}; }

  // Steps of the Sun's mean-equinox longitude (SunEclipticLongitude) from
  // `start` by the difference over the mean motion, until within 0.01 degree
  // of `target` or SignSearchSteps steps (Failed).
  SunLongitudeSearch SunLongitudeFrom(DayNumber start, double target) const override;

  // Events of the zone's hour count taken as whole days after 22 December or
  // 21 June 2000 at 12h UT (zone +1 computes 23 December and 22 June),
  // computed in UT and moved by the zone.
  SolsticeSun Solstice(SolsticeDay day) const override;

  SunBlockDays SunDays() const override { return SunBlockDays::OfTheYear2000; }

  // The day's Moon events as the iteration gives them from day number d
  // (noon UT of a date).
  MoonDay MoonAt(DayNumber d) const;

 private:
  Place place_;
  Int16 zone_;
};

}  // namespace tavren
