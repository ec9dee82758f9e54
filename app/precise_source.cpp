/*
 * Builds the day source that answers from the precise library's sky, turning the program's place
 * and date spans into that library's own types.
 */
#include "app/internal/precise_source.h"

#include "precise/day_source.h"

namespace tavren {

std::unique_ptr<DaySource> MakePreciseSource(const Place& place, Int16 zone,
                                             std::optional<DateSpan> sun,
                                             std::optional<DateSpan> moon, WorkTeam& team) {
  const auto dates = [](const std::optional<DateSpan>& span) -> std::optional<precise::SkyDates> {
    // No span stays no span, rather than becoming a pair of default dates.
    if (!span) return std::nullopt;
    return precise::SkyDates{span->First, span->Last};
  };
  return std::make_unique<precise::SkyDaySource>(
      precise::Location{place.LatitudeDegrees(), place.LongitudeDegrees()}, zone, dates(sun),
      dates(moon), team);
}

}  // namespace tavren
