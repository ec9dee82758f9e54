#include "app/exact_times.h"

#include "astronom/observer.h"
#include "calendar/daynumber.h"
#include "datafile/moon_block.h"

namespace tavren {

namespace {

class Reference final : public ExactTimes {
 public:
  explicit Reference(const ShownPlace& place) : place_(place) {}

  DayEvents Sun(std::chrono::year_month_day date) const override {
    return EventsOf(Noon(date), tavren::Sun);
  }

  // As the Moon block's writer takes them.
  std::array<double, 2> Moon(std::chrono::year_month_day date) const override {
    const MoonHours line = MoonLineAt(place_.Where, place_.Zone, Noon(date));
    return {line.Rise, line.Set};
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
