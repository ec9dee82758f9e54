#include "calendar/clock_rule.h"

#include <stdexcept>
#include <string>

namespace tavren {

using namespace std::chrono;

year_month_day NthWeekdayOfMonth(int n, int w, int m, int y) {
  if (n < 1 || n > LastOccurrence) {
    throw std::invalid_argument("occurrence " + std::to_string(n) + " is not 1..5");
  }
  if (w < 1 || w > 7) throw std::invalid_argument("weekday " + std::to_string(w) + " is not 1..7");
  if (m < 1 || m > 12) throw std::invalid_argument("month " + std::to_string(m) + " is not 1..12");
  const weekday wd{static_cast<unsigned>(w % 7)};  // chrono counts Sunday as 0
  const year_month ym = year{y} / month{static_cast<unsigned>(m)};
  // The fourth occurrence always exists; the last is searched back from the month's end.
  return n == LastOccurrence ? year_month_day{sys_days{ym / wd[last]}}
                             : year_month_day{sys_days{ym / wd[static_cast<unsigned>(n)]}};
}

year_month_day ClockRule::ChangeDate(int year) const {
  return NthWeekdayOfMonth(Occurrence, Weekday, Month, year);
}

}  // namespace tavren
