// The Moon block: the header with the day count of the range, then the
// Moon's rise and set for each day as a day source's Moon line gives them.
#pragma once

#include <chrono>
#include <exception>
#include <vector>

#include "astronom/day_source.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/parallel.h"
#include "datafile/settings.h"

namespace tavren {

// The header with the day count of the range (0 when `wantMoonTimes` is off)
// and, when it is on, one line a day from the start date with the reference
// method's Moon rise and set in minutes of local standard time. A rise before
// the day's start is replaced by the next day's rise + 24 h, a set after its
// end by the previous day's set - 24 h. The days are computed on up to
// `threads` threads (see RunThreads).
void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes,
                    unsigned threads = AllCores);

// The Moon block in two steps: the source's days of the range are queued on a
// team when the job is made; Write waits for them and writes the block, each
// line by MoonLineTimes, computing the days before or after the range on its
// own thread if a line needs them. The source must outlive the job.
class MoonBlockJob {
 public:
  MoonBlockJob(const GenerationSettings& settings, bool wantMoonTimes, const DaySource& source,
               WorkTeam& team);
  MoonBlockJob(const MoonBlockJob&) = delete;
  MoonBlockJob& operator=(const MoonBlockJob&) = delete;

  void Write(DataFile& file);

 private:
  const GenerationSettings settings_;
  const bool want_;
  const DaySource& source_;
  DayNumber first_ = 0;  // noon UT of the start date
  Int16 count_ = 0;
  std::exception_ptr setupError_;  // thrown by Write, where the count is written
  std::vector<MoonDay> days_;
  WorkTeam::JobHandle job_;  // last: the days stop before their slots go
};

// The minutes a line holds for a time in hours: 60 times, rounded, and with
// `onTheirDay` a time in the day's last half minute or the half minute before
// it kept at 23:59 of its day.
double MoonLineMinutes(double hours, bool onTheirDay);

}  // namespace tavren
