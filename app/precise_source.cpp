#include "app/internal/precise_source.h"

#include <exception>
#include <functional>

#include "datafile/internal/parallel.h"
#include "precise/day_source.h"

namespace tavren {

std::unique_ptr<DaySource> MakePreciseSource(const Place& place, Int16 zone,
                                             std::optional<DateSpan> sun,
                                             std::optional<DateSpan> moon, unsigned threads) {
  const auto dates = [](const std::optional<DateSpan>& span) -> std::optional<precise::SkyDates> {
    if (!span) return std::nullopt;
    return precise::SkyDates{span->First, span->Last};
  };
  const precise::ParallelWork parallel = [threads](std::size_t count,
                                                   const std::function<void(std::size_t)>& work) {
    for (const std::exception_ptr& e : ParallelFor(count, threads, 4, work)) {
      if (e) std::rethrow_exception(e);
    }
  };
  return std::make_unique<precise::SkyDaySource>(
      precise::Location{place.LatitudeDegrees(), place.LongitudeDegrees()}, zone, dates(sun),
      dates(moon), parallel);
}

}  // namespace tavren
