/*
 * Turns the plain numbers of a decoded file into dates and running times. The functions share no
 * state; the two that deal with March years rely on 29 February being the last day of such a year,
 * so that a day's number before it is the same in leap and common years.
 */
#include "datafile/meanings.h"

#include <stdexcept>
#include <string>

#include "calendar/daynumber.h"

namespace tavren {

using namespace std::chrono;

LocalMoment MomentOf(int dayNumber, int minutes) {
  const DaysAndMinute split = SplitDays(minutes);
  const int moved = static_cast<int>(split.Days);
  return {DateOfDay(dayNumber + moved), split.Minute, moved};
}

year_month_day DstChangeDate(const DstLine& rule, int year) {
  if (year < FirstTableYear || year > LastTableYear) {
    throw std::out_of_range("DstChangeDate: the file holds the years " +
                            std::to_string(FirstTableYear) + " to " +
                            std::to_string(LastTableYear) + ", not " + std::to_string(year));
  }
  constexpr int FirstJanuaryDay = 306;  // 1 January in the March year
  const int day = rule.BaseDay + rule.Offsets[year - FirstTableYear];
  // For 2024, day 305 counts from 1 March 2024 and gives 31 December 2024, while day 306 counts
  // from 1 March 2023 and gives 1 January 2024.
  const int marchYear = day < FirstJanuaryDay ? year : year - 1;
  return year_month_day{sys_days{std::chrono::year{marchYear} / March / 1} + days{day}};
}

std::optional<month_day> MarchYearDay(int day) {
  if (day < 0 || day > 365) return std::nullopt;
  const year_month_day date{sys_days{2003y / March / 1} + days{day}};  // a March year with 29 Feb
  return date.month() / date.day();
}

std::vector<SunBreak> SunBreaks(const SegmentTable& sun) {
  std::vector<SunBreak> breaks;
  if (sun.Rows.empty()) return breaks;
  SunBreak at;
  at.DayNumber = SunFirstDayNumber;
  for (int j = 1; j < SunTableColumns; ++j) at.Minutes[j - 1] = sun.Rows[0][j];
  breaks.push_back(at);
  // Later rows hold changes, not times: a first time of 400 followed by +5 and -3 gives 400, 405,
  // 402.
  for (std::size_t r = 1; r < sun.Rows.size(); ++r) {
    at.DayNumber += sun.Rows[r][0];
    for (int j = 1; j < SunTableColumns; ++j) at.Minutes[j - 1] += sun.Rows[r][j];
    breaks.push_back(at);
  }
  return breaks;
}

}  // namespace tavren
