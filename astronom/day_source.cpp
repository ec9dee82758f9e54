/*
 * Fills a day's missing moonrise from later days, then its missing moonset from earlier ones,
 * using two counters that fall to 0 once settled.
 */
#include "astronom/day_source.h"

namespace tavren {

namespace {

// A set at 23.5 h one day earlier (days = -1) becomes -0.5 h.
RiseSetEvent Shifted(const RiseSetEvent& e, int days) {
  return RiseSetEventAt(e.Time + 24 * days, e.Outcome);
}

}  // namespace

MoonLineTimes::MoonLineTimes(const MoonDay& today, const MoonLineReach& reach)
    : line_{today.Rise, today.Set},
      reach_(reach.Days),
      riseDay_(today.RiseOnDay || reach.Days < 1 ? 0 : 1),
      setDay_(today.SetOnDay || reach.Days < 1 ? 0 : 1) {}

int MoonLineTimes::NextDay() const {
  if (riseDay_ != 0) return riseDay_;
  return -setDay_;
}

void MoonLineTimes::Take(const MoonDay& day) {
  if (riseDay_ != 0) {
    if (day.RiseOnDay || riseDay_ >= reach_) {
      line_.Rise = Shifted(day.Rise, riseDay_);
      riseDay_ = 0;
    } else {
      ++riseDay_;
    }
  } else if (setDay_ != 0) {
    if (day.SetOnDay || setDay_ >= reach_) {
      // Going backwards, the set nearest to the line's own day is the earlier day's last one,
      // hence LastSet.
      line_.Set = Shifted(day.LastSet, -setDay_);
      setDay_ = 0;
    } else {
      ++setDay_;
    }
  }
}

MoonRiseSet MoonLineOf(const DaySource& source, std::chrono::year_month_day date) {
  using namespace std::chrono;
  MoonLineTimes line(source.Moon(date), source.MoonReach());
  while (const int k = line.NextDay())
    line.Take(source.Moon(year_month_day{sys_days{date} + days{k}}));
  return line.Line();
}

}  // namespace tavren
