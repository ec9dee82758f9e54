// A rule that moves the clock once a year, such as "last Sunday of March at
// 02:00 is 03:00", and the date it falls on in a given year (proleptic
// Gregorian calendar). This is the one place that finds a rule's day.
#pragma once

#include <chrono>

#include "calendar/numbers.h"

namespace tavren {

inline constexpr Int16 LastOccurrence = 5;

struct ClockRule {
  Int16 Occurrence = 1;  // 1..4 first to fourth, LastOccurrence the last
  Int16 Weekday = 7;     // 1 Monday .. 7 Sunday
  Int16 Month = 1;       // 1..12
  Int16 Hour = 0;        // 0..23, the clock's hour at which it is changed
  Int16 NewHour = 0;     // 0..23, what the clock shows after the change

  // The rule's day in `year`. Throws std::invalid_argument for an occurrence,
  // weekday or month outside its range.
  std::chrono::year_month_day ChangeDate(int year) const;

  friend bool operator==(const ClockRule&, const ClockRule&) = default;
};

// The n-th weekday w (1 Monday .. 7 Sunday) of month m (1..12) of a year;
// n = LastOccurrence asks for the last one. Throws std::invalid_argument for
// n, w or m outside those ranges.
std::chrono::year_month_day NthWeekdayOfMonth(int n, int w, int m, int year);

}  // namespace tavren
