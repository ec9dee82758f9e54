#include "astronom/day_source.h"

namespace tavren {

namespace {

RiseSetEvent Shifted(const RiseSetEvent& e, int days) {
  return RiseSetEventAt(e.Time + 24 * days, e.Outcome);
}

}  // namespace

MoonRiseSet MoonLineTimes(const MoonDay& today, const std::function<MoonDay(int)>& dayAt,
                          const MoonLineReach& reach) {
  MoonRiseSet line{today.Rise, today.Set};
  if (!today.RiseOnDay) {
    for (int k = 1; k <= reach.Days; ++k) {
      const MoonDay later = dayAt(k);
      if (later.RiseOnDay || k == reach.Days) {
        line.Rise = Shifted(later.Rise, k);
        break;
      }
    }
  }
  if (!today.SetOnDay) {
    for (int k = 1; k <= reach.Days; ++k) {
      const MoonDay earlier = dayAt(-k);
      if (earlier.SetOnDay || k == reach.Days) {
        line.Set = Shifted(earlier.LastSet, -k);
        break;
      }
    }
  }
  return line;
}

MoonRiseSet MoonLineOf(const DaySource& source, std::chrono::year_month_day date) {
  using namespace std::chrono;
  return MoonLineTimes(
      source.Moon(date),
      [&](int k) { return source.Moon(year_month_day{sys_days{date} + days{k}}); },
      source.MoonReach());
}

}  // namespace tavren
