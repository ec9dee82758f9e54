#include "app/day_sources.h"

#include <algorithm>

#include "app/internal/precise_source.h"
#include "datafile/reference_source.h"
#include "datafile/sun_block.h"
#include "parallel/work_team.h"

namespace tavren {

using namespace std::chrono;

std::unique_ptr<DaySource> RunDaySource(const GenerationSettings& s, WorkTeam& team) {
  if (s.Method == GenerationMethod::Reference) {
    return std::make_unique<ReferenceDaySource>(s.Place, s.ZoneHours);
  }
  // The sun block's rows run from 1 March of the first year to 2 March after
  // the last; the sky holds them whether the block is written or not, so that
  // its places are the same for every choice of blocks.
  const std::vector<int> years = SunBlockYears(s);
  const DateSpan sun{year{years.front()} / March / 1, year{years.back() + 1} / March / 2};
  std::optional<DateSpan> moon;
  if (s.WantMoonTimes) {
    const sys_days a{s.StartDate}, b{s.EndDate};
    moon = DateSpan{year_month_day{std::min(a, b)}, year_month_day{std::max(a, b)}};
  }
  return MakePreciseSource(s.Place, s.ZoneHours, sun, moon, team);
}

std::unique_ptr<DaySource> ViewDaySource(GenerationMethod method, const ShownPlace& place,
                                         year_month_day first, year_month_day last) {
  if (method == GenerationMethod::Reference) {
    return std::make_unique<ReferenceDaySource>(place.Where, place.Zone);
  }
  if (sys_days{last} < sys_days{first}) std::swap(first, last);
  WorkTeam team(RunThreads(AllCores));
  return MakePreciseSource(place.Where, place.Zone, DateSpan{first, last}, DateSpan{first, last},
                           team);
}

std::unique_ptr<DaySource> SearchDaySource(GenerationMethod method) {
  if (method == GenerationMethod::Reference)
    return std::make_unique<ReferenceDaySource>(Place{}, 0);
  WorkTeam team(1);
  return MakePreciseSource(Place{}, 0, std::nullopt, std::nullopt, team);
}

}  // namespace tavren
