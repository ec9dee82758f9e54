// The sign block: for each year from 2000 to 2030 the moments at which the
// Sun's ecliptic longitude reaches each multiple of 30 degrees, found by an
// iteration that may run out of steps.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "astronom/day_source.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/layout.h"
#include "datafile/reference_source.h"
#include "datafile/settings.h"
#include "datafile/threads.h"

namespace tavren {

// The one message of a run, given when the steps do not bring the Sun within
// 0.01 degree of a target longitude; the pair is written from the last step.
inline constexpr std::string_view SignErrorMessage = "Error determinating sign";

// A sign search that ran out of steps; the run goes on, and its pair is
// written from the moment reached.
struct SignSearchFailure {
  int Year = 0;                // the line's year, 2000..2030 (0 outside the block)
  double TargetLongitude = 0;  // degrees
  DayNumber Reached = 0;       // where the search stopped
  friend bool operator==(const SignSearchFailure&, const SignSearchFailure&) = default;
};

struct SignMoment {
  Int16 Day = 0;      // whole part of the UT day number
  Int16 Minutes = 0;  // minutes after 0h UT of that day, plus the zone
};

// The reference method's search (ReferenceDaySource::SunLongitudeFrom) as the
// sign block holds its end, whether or not it settled.
SignMoment FindSunLongitude(DayNumber start, double target, Int16 zoneHours);

// The moment where a search stopped, failed or not, as the sign block holds
// it. BlockError when the day or the minutes leave 16 bits.
SignMoment SignMomentOf(const SunLongitudeSearch& end, double target, Int16 zoneHours);

// The header and one line a year from 2000 to 2030 with twelve (day, minutes)
// pairs, for the longitudes 0, 30, ... 330 searched from 1 March, 1 April, ...
// 1 February of the next year, by the reference method. The searches run on up
// to `threads` threads (see RunThreads). Returns the searches that ran out of
// steps, in file order.
std::vector<SignSearchFailure> WriteSignsBlock(DataFile& file, const GenerationSettings& settings,
                                               unsigned threads = AllCores);

}  // namespace tavren
