#include "app/exact_times.h"

#include <cmath>

#include "astronom/observer.h"
#include "calendar/daynumber.h"

namespace tavren {

namespace {

// The event `hours` later, its hour and minute told as the iteration tells them.
RiseSetEvent Moved(RiseSetEvent e, double hours) {
  e.Time += hours;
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

  std::array<RiseSetEvent, 2> Moon(std::chrono::year_month_day date) const override {
    const DayNumber noon = Noon(date);
    const DayEvents today = EventsOf(noon, tavren::Moon);
    RiseSetEvent rise = today.Events[0], set = today.Events[1];
    if (rise.Time < 0) rise = Moved(EventsOf(noon + 1, tavren::Moon).Events[0], 24);
    if (set.Time > 24) set = Moved(EventsOf(noon - 1, tavren::Moon).Events[1], -24);
    return {rise, set};
  }

 private:
  static DayNumber Noon(std::chrono::year_month_day date) {
    return DayNumberAtNoon(static_cast<Int16>(static_cast<unsigned>(date.day())),
                           static_cast<Int16>(static_cast<unsigned>(date.month())),
                           CheckedInt16(static_cast<int>(date.year()), "year of the date"));
  }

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
