// The Moon block: the header with the day count of the range, then the
// Moon's rise and set for each day, and the rule that turns a day's events
// into the times its line holds.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <vector>

#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/parallel.h"
#include "datafile/settings.h"

namespace tavren {

// The header with the day count of the range (0 when `wantMoonTimes` is off)
// and, when it is on, one line a day from the start date with the Moon's rise
// and set in minutes of local standard time. A rise before the day's start is
// replaced by the next day's rise + 24 h, a set after its end by the previous
// day's set - 24 h. The days are computed on up to `threads` threads (see
// RunThreads).
void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes,
                    unsigned threads = AllCores);

// The rise and set a line holds, in zone hours of its date's 0h.
struct MoonHours {
  double Rise, Set;
};

// The Moon block in two steps: the days of the range are queued on a team when
// the job is made; Write waits for them and writes the block, computing the
// day before or after the range on its own thread if a line needs it.
class MoonBlockJob {
 public:
  // The rise and set a line holds for a date, computed by another method.
  using LineOfDate = std::function<MoonHours(std::chrono::year_month_day date)>;

  // `lineOf` empty: the reference method's days with their corrections.
  MoonBlockJob(const GenerationSettings& settings, bool wantMoonTimes, WorkTeam& team,
               LineOfDate lineOf = {});
  MoonBlockJob(const MoonBlockJob&) = delete;
  MoonBlockJob& operator=(const MoonBlockJob&) = delete;

  void Write(DataFile& file);

  // What a line reads of a day's events.
  struct Day {
    RiseSetEvent Rise, Set;
  };

 private:
  const GenerationSettings settings_;
  const bool want_;
  DayNumber first_ = 0;  // noon UT of the start date
  Int16 count_ = 0;
  std::exception_ptr setupError_;  // thrown by Write, where the count is written
  std::vector<Day> days_;
  std::vector<MoonHours> lines_;  // when computed by another method
  WorkTeam::JobHandle job_;       // last: the days stop before their slots go
};

// The Moon's rise and set at the place on the day of day number d (noon UT),
// from ComputeSettledDayEvents.
MoonBlockJob::Day MoonDayAt(const Place& place, Int16 zoneHours, DayNumber d);

// The rise and set a line holds for a day, in zone hours of its 0h, from the
// day's events: a rise before the day's start is replaced by the next day's
// rise + 24 h, a set after its end by the previous day's set - 24 h.
// `dayAt(+1)` and `dayAt(-1)` give those days and are called only when a
// line needs them.
MoonHours MoonLineTimes(const MoonBlockJob::Day& today,
                        const std::function<MoonBlockJob::Day(int)>& dayAt);

// MoonLineTimes of the day of day number d (noon UT) at the place.
MoonHours MoonLineAt(const Place& place, Int16 zoneHours, DayNumber d);

}  // namespace tavren
