// The sun table's columns and the day's events behind them: the one place
// that says which time of DayEvents each of the eleven columns holds, for the
// block's writer and for everything that sets its own times beside it.
#pragma once

#include <array>

#include "astronom/riseset.h"

namespace tavren {

inline constexpr int SunTableColumns = 12;

// The day's event (index into DayEvents::Events) behind each time column; the
// midpoint column and the day column 0 have none (-1). The columns run from
// the darkest morning event to the darkest evening one.
inline constexpr std::array<int, SunTableColumns> EventOfColumn = {-1, 10, 8, 6, 4, 2,
                                                                   -1, 3,  5, 7, 9, 11};
inline constexpr int SunriseColumn = 5;
inline constexpr int MidpointColumn = 6;
inline constexpr int SunsetColumn = 7;

// Sunrise, their midpoint and sunset; the other time columns are twilights.
constexpr bool IsRiseSetColumn(int column) {
  return column >= SunriseColumn && column <= SunsetColumn;
}

// The time of a column (1..11) in zone hours, and whether the day has it:
// the event's own, or for the midpoint the mean of sunrise and sunset, which
// the day has when it has both (else the outcome of the one it lacks).
struct SunColumnTime {
  double Hours = 0;
  RiseSetOutcome Outcome = RiseSetOutcome::Settled;
};

inline SunColumnTime SunColumnOf(const DayEvents& events, int column) {
  if (column != MidpointColumn) {
    const RiseSetEvent& e = events.Events[EventOfColumn[column]];
    return {e.Time, e.Outcome};
  }
  const RiseSetEvent& rise = events.Events[EventOfColumn[SunriseColumn]];
  const RiseSetEvent& set = events.Events[EventOfColumn[SunsetColumn]];
  return {0.5 * (rise.Time + set.Time),
          rise.Outcome != RiseSetOutcome::Settled ? rise.Outcome : set.Outcome};
}

}  // namespace tavren
