#pragma once

#include <functional>
#include <string_view>

#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/parallel.h"
#include "datafile/settings.h"

namespace tavren {

// The one message of a run, given when 500 steps do not bring the Sun within
// 0.01 degree of a target longitude; the pair is written from the last step.
inline constexpr std::string_view SignErrorMessage = "Error determinating sign";

struct SignSearchFailure {
  int Year = 0;                // the line's year, 2000..2030 (0 outside the block)
  double TargetLongitude = 0;  // degrees
  DayNumber Reached = 0;       // where the search stopped
};

// Called once per failed search; the run goes on when it returns.
using SignFailureHandler = std::function<void(const SignSearchFailure&)>;

struct SignMoment {
  Int16 Day = 0;      // whole part of the UT day number
  Int16 Minutes = 0;  // minutes after 0h UT of that day, plus the zone
};

// Iterates the Sun's ecliptic longitude from day number `start` until it is
// within 0.01 degree of `target` (at most 500 steps). `onFailure`, when set, is
// told of a search that ran out of steps.
SignMoment FindSunLongitude(DayNumber start, double target, Int16 zoneHours,
                            const SignFailureHandler& onFailure = {}, int year = 0);

// The header and one line a year from 2000 to 2030 with twelve (day, minutes)
// pairs, for the longitudes 0, 30, ... 330 searched from 1 March, 1 April, ...
// 1 February of the next year. The searches run on up to `threads` threads
// (see RunThreads); `onFailure` is called on the calling thread, in file order.
void WriteSignsBlock(DataFile& file, const GenerationSettings& settings,
                     const SignFailureHandler& onFailure = {}, unsigned threads = AllCores);

}  // namespace tavren
