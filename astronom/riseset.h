// Rise, set and twilight times by iteration, and the day's fixed set of events.
#pragma once

#include <array>
#include <cstddef>

#include "astronom/elements.h"
#include "astronom/observer.h"
#include "calendar/daynumber.h"
#include "calendar/numbers.h"

namespace tavren {

// How an iteration ended. AlwaysAbove / AlwaysBelow: the body did not reach
// the altitude at the moment of the last pass (its whole daily circle lies
// above or below it). NotSettled: the passes ran out (Time is the marker).
enum class RiseSetOutcome : Int16 { Settled, AlwaysAbove, AlwaysBelow, NotSettled };

// Time of the event marking passes that ran out.
inline constexpr double NotSettledTime = -1000;

// Time: zone hours, i.e. hours after 0h UT of the day plus the zone; may be
// below 0 or above 24. Hour: Time truncated toward zero; Minute: floor of
// 60 * (Time - Hour), so -5.93 gives -5 h -57 min. With the marker both are 0.
// When the body does not reach the altitude, Time is the estimate of the last
// pass, 12 + zone if that was the first one.
struct RiseSetEvent {
  double Time = 0;
  Int16 Hour = 0, Minute = 0;
  RiseSetOutcome Outcome = RiseSetOutcome::Settled;
};

// Transit: zone hours, from the computation of event 0 (0 if it made no pass).
struct DayEvents {
  double Transit = 0;
  std::array<RiseSetEvent, 12> Events{};
};

// Altitudes of the centre, degrees, of the twelve events of DayEvents: even
// indices are rises, odd ones sets. 0: horizon; -0.833: apparent sunrise and
// sunset; -6, -12, -18: civil, nautical, astronomical twilight; and -15.
inline constexpr std::array<double, 12> DayEventAltitudes = {0,   0,   -0.833, -0.833, -6,  -6,
                                                             -12, -12, -15,    -15,    -18, -18};
constexpr bool IsRiseEvent(std::size_t index) { return index % 2 == 0; }
// The rise and set at the horizon, and sunrise and sunset, among them.
inline constexpr std::size_t HorizonRiseEvent = 0, HorizonSetEvent = 1;
inline constexpr std::size_t SunriseEvent = 2, SunsetEvent = 3;

// The event at zone hours `time`: its hour truncated toward zero and its
// minute rounded down. Throws std::overflow_error where either leaves Int16.
RiseSetEvent RiseSetEventAt(double time, RiseSetOutcome outcome);

// The time at which `body` crosses `altitude` (degrees, centre of the body)
// rising or setting on the day d truncated toward zero, seen from the
// observer's Latitude and Longitude (its sidereal time is not read), in hours
// of the zone `zone` (whole hours east of UT). Starts at 12h UT and iterates
// until two estimates differ by less than 0.001 h; gives Time -1000 when that
// has not happened within 99 estimates. Every pass that makes a new estimate
// writes its transit (zone hours) into `transit`; a pass where the body does
// not reach the altitude leaves it as it was and ends the iteration.
// Where the hour-angle cosine is exactly 1 or -1 (the body just touches the
// altitude at its upper or lower culmination) the semi-arc is 0 or 180 degrees.
// Throws std::invalid_argument for a body outside 0..8, std::overflow_error
// when the hour leaves 16 bits.
RiseSetEvent RiseSetTime(DayNumber d, Body body, const Observer& observer, double altitude,
                         bool rise, double& transit, Int16 zone);

// Rise and set at altitude 0 (events 0 and 1) for any body, and for the Sun
// (body 0) only also events 2 to 11 of DayEventAltitudes; for other bodies
// those stay zero. Transit comes from event 0.
DayEvents ComputeDayEvents(DayNumber d, Body body, const Observer& observer, Int16 zone);

// The event the sky has where the iteration cannot give one: the body's
// altitude, from the same positions and hour-angle rate as RiseSetTime, is
// sampled every 3 minutes and each crossing narrowed down by halving. A rise
// is the first one from 0h of the day in zone time on, within 48 hours; a set
// the last one before its 24h, within 48 hours. So a rise after the day's end
// or a set before its start is given as such, and where the iteration settles
// the crossing found is the one it settles on. Without a crossing in those
// hours the result is that of a body not reaching the altitude: Time 12 +
// zone, AlwaysAbove or AlwaysBelow.
RiseSetEvent SearchRiseSetTime(DayNumber d, Body body, const Observer& observer, double altitude,
                               bool rise, Int16 zone);

// ComputeDayEvents with each event whose iteration did not settle replaced by
// SearchRiseSetTime, so that every day has its times.
DayEvents ComputeSettledDayEvents(DayNumber d, Body body, const Observer& observer, Int16 zone);

}  // namespace tavren
