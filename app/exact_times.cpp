#include "app/exact_times.h"

#include <cmath>
#include <optional>

#include "astronom/observer.h"
#include "calendar/daynumber.h"
#include "datafile/moon_block.h"

namespace tavren {

namespace {

// The event at `time`, its hour and minute told as the iteration tells them.
RiseSetEvent At(double time, RiseSetEvent e) {
  e.Time = time;
  e.Hour = static_cast<Int16>(std::trunc(e.Time));
  e.Minute = static_cast<Int16>(std::floor(60 * (e.Time - e.Hour)));
  return e;
}

class Reference final : public ExactTimes {
 public:
  explicit Reference(const ShownPlace& place) : place_(place) {}

  DayEvents Sun(std::chrono::year_month_day date) const override {
    return EventsOf(Noon(date), tavren::Sun);
  }

  // As the Moon block's writer takes them, each with the outcome of the day
  // it was taken from.
  std::array<RiseSetEvent, 2> Moon(std::chrono::year_month_day date) const override {
    const DayNumber noon = Noon(date);
    const MoonBlockJob::Day today = MoonDayAt(place_.Where, place_.Zone, noon);
    // The line looks at the day after or before at most once each; kept so
    // that the event taken from it is not computed again.
    std::optional<MoonBlockJob::Day> after, before;
    const MoonHours line = MoonLineTimes(today, [&](int k) {
      std::optional<MoonBlockJob::Day>& day = k > 0 ? after : before;
      if (!day) day = MoonDayAt(place_.Where, place_.Zone, noon + k);
      return *day;
    });
    return {At(line.Rise, after ? after->Rise : today.Rise),
            At(line.Set, before ? before->Set : today.Set)};
  }

 private:
  // Not DayNumberAtNoon, which reads the clock on every call.
  static DayNumber Noon(std::chrono::year_month_day date) { return DayNumberOfDate(date, 12); }

  DayEvents EventsOf(DayNumber d, Body body) const {
    return ComputeDayEvents(d, body, MakeObserver(d, place_.Where), place_.Zone);
  }

  ShownPlace place_;
};

}  // namespace

std::unique_ptr<ExactTimes> ReferenceExactTimes(const ShownPlace& place) {
  return std::make_unique<Reference>(place);
}

}  // namespace tavren
