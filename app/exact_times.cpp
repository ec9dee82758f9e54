#include "app/exact_times.h"

#include "astronom/observer.h"
#include "calendar/daynumber.h"

namespace tavren {

namespace {

class Reference final : public ExactTimes {
 public:
  explicit Reference(const ShownPlace& place) : place_(place) {}

  DayEvents Sun(std::chrono::year_month_day date) const override {
    return EventsOf(Noon(date), tavren::Sun);
  }

  std::array<double, 2> Moon(std::chrono::year_month_day date) const override {
    const DayNumber noon = Noon(date);
    const DayEvents today = EventsOf(noon, tavren::Moon);
    double rise = today.Events[0].Time, set = today.Events[1].Time;
    if (rise < 0) rise = EventsOf(noon + 1, tavren::Moon).Events[0].Time + 24;
    if (set > 24) set = EventsOf(noon - 1, tavren::Moon).Events[1].Time - 24;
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
