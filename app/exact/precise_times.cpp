/*
 * Chooses the source of exact times for a method and supplies the precise one. That source
 * computes a sky for the whole range of dates once, in its constructor, and then answers each date
 * from it. A date whose surroundings the sky does not cover is refused with an exception.
 */
#include "app/exact/precise_times.h"

#include <exception>
#include <stdexcept>

#include "datafile/parallel.h"
#include "precise/events.h"
#include "precise/sky.h"

namespace tavren {

namespace {

using namespace std::chrono;

// Days beyond the dates asked about: a Moon line may look for the next rise
// or the last set a day or two away.
constexpr int MarginDays = 3;

// Work on other threads hands its exceptions back as a list; the first one found is thrown again
// here, on the calling thread.
precise::ParallelWork OnAllCores() {
  return [](std::size_t count, const std::function<void(std::size_t)>& work) {
    for (const std::exception_ptr& e : ParallelFor(count, AllCores, 16, work)) {
      if (e) std::rethrow_exception(e);
    }
  };
}

class Precise final : public ExactTimes {
 public:
  // The members are initialised in the order they are declared, and SkyFor reads zone_, so zone_
  // must stay declared before sky_.
  Precise(const ShownPlace& place, year_month_day first, year_month_day last)
      : zone_(place.Zone),
        location_{place.Where.LatitudeDegrees(), place.Where.LongitudeDegrees()},
        sky_(SkyFor(first, last)) {}

  DayEvents Sun(year_month_day date) const override {
    return precise::SunDayEvents(SkyOf(date), date, location_, zone_);
  }

  std::array<RiseSetEvent, 2> Moon(year_month_day date) const override {
    const precise::MoonLine line = precise::MoonLineOf(SkyOf(date), date, location_, zone_);
    return {line.Rise, line.Set};
  }

 private:
  precise::Sky SkyFor(year_month_day first, year_month_day last) const {
    // The + 1 reaches the midnight that ends the last date, and the margin is added outside both
    // ends. SkyOf tests for the same span around a single date, so the two must change together.
    return precise::Sky(precise::ZoneMidnight(first, zone_) - MarginDays,
                        precise::ZoneMidnight(last, zone_) + 1 + MarginDays,
                        precise::SkyBodies::SunAndMoon, OnAllCores());
  }

  const precise::Sky& SkyOf(year_month_day date) const {
    const DayNumber midnight = precise::ZoneMidnight(date, zone_);
    if (!sky_.Covers(midnight - MarginDays) || !sky_.Covers(midnight + 1 + MarginDays)) {
      throw std::out_of_range("exact times: " + IsoDate(date) +
                              " lies outside the dates asked for");
    }
    return sky_;
  }

  Int16 zone_;
  precise::Location location_;
  precise::Sky sky_;
};

}  // namespace

std::unique_ptr<ExactTimes> MakeExactTimes(GenerationMethod method, const ShownPlace& place,
                                           year_month_day first, year_month_day last) {
  // The reference method computes each date by itself, so first and last set no limit on it.
  if (method == GenerationMethod::Reference) return ReferenceExactTimes(place);
  return std::make_unique<Precise>(place, first, last);
}

}  // namespace tavren
