// The precise method's days: the Sun's and the Moon's events from one Sky
// (events.h) over the dates a run or a view asks about.
#pragma once

#include <chrono>
#include <optional>

#include "astronom/day_source.h"
#include "calendar/numbers.h"
#include "precise/events.h"
#include "precise/sky.h"

namespace tavren::precise {

// Days a Moon line looks for a rise after its day or a set before it: the
// Moon stays up or down for up to about two weeks near the poles, and a line
// that finds no crossing within these days holds the last day's placeholder
// (12 h + zone, 24 h a day further on or back).
inline constexpr int MoonLineDays = 20;

// The first and last dates (in order) a source is asked about.
struct SkyDates {
  std::chrono::year_month_day First, Last;
};

class SkyDaySource final : public DaySource {
 public:
  // A sky for Sun() on `sunDates` and, when given, Moon() on `moonDates`
  // with the MoonLineDays around them, computed on up to `threads` threads or
  // on a run's team (the same sky for any count). Without either the source
  // answers SunLongitudeFrom and Solstice only. `zone` is whole hours east of
  // UT.
  SkyDaySource(const Location& place, Int16 zone, std::optional<SkyDates> sunDates,
               std::optional<SkyDates> moonDates, unsigned threads = 1);
  SkyDaySource(const Location& place, Int16 zone, std::optional<SkyDates> sunDates,
               std::optional<SkyDates> moonDates, WorkTeam& team);

  // SunDayEvents. std::out_of_range for a date outside the dates given.
  DayEvents Sun(std::chrono::year_month_day date) const override;

  // MoonDayOf. std::out_of_range for a date further than MoonLineDays from
  // the dates given.
  MoonDay Moon(std::chrono::year_month_day date) const override;
  MoonLineReach MoonReach() const override { return {MoonLineDays, true}; }

  // SunLongitudeMoment from the whole day number of `start`; never Failed.
  SunLongitudeSearch SunLongitudeFrom(DayNumber start, double target) const override;

  // The Sun's events on the local date on which its apparent longitude
  // reaches 270 degrees in December 2000 (90 degrees in June).
  SolsticeSun Solstice(SolsticeDay day) const override;

  SunBlockDays SunDays() const override { return SunBlockDays::OfTheDates; }

 private:
  const Sky& SkyOf() const;

  Location place_;
  Int16 zone_;
  std::optional<Sky> sky_;
};

}  // namespace tavren::precise
