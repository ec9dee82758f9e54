/*
 * Computes the Moon's rise and set for a range of days on a work team and writes them as encoded
 * minutes in date order. The job's constructor fills one of two tables through the team: finished
 * lines when another method is given, otherwise raw events of each day. Write waits for the team,
 * and only then corrects raw events, because a correction may need a neighbouring day.
 */
#include "datafile/moon_block.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"
#include "datafile/parallel.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "Moon";

using MoonDay = MoonBlockJob::Day;

MoonDay MoonDayAt(const GenerationSettings& s, DayNumber d) {
  return MoonDayAt(s.Place, s.ZoneHours, d);
}

}  // namespace

MoonDay MoonDayAt(const Place& place, Int16 zoneHours, DayNumber d) {
  const DayEvents events = ComputeSettledDayEvents(d, Moon, MakeObserver(d, place), zoneHours);
  return {events.Events[HorizonRiseEvent], events.Events[HorizonSetEvent]};
}

MoonHours MoonLineAt(const Place& place, Int16 zoneHours, DayNumber d) {
  return MoonLineTimes(MoonDayAt(place, zoneHours, d),
                       [&](int k) { return MoonDayAt(place, zoneHours, d + k); });
}

// The neighbour's time is taken as it stands, without a correction of its own, so a result may lie
// outside the day. If today's rise is at -0.5 h and tomorrow's at 0.3 h, the line gets 24.3 h, or
// 1458 minutes.
MoonHours MoonLineTimes(const MoonDay& today, const std::function<MoonDay(int)>& dayAt) {
  double rise = today.Rise.Time;
  double set = today.Set.Time;
  if (rise < 0) rise = dayAt(1).Rise.Time + 24;
  if (set > 24) set = dayAt(-1).Set.Time - 24;
  return {rise, set};
}

MoonBlockJob::MoonBlockJob(const GenerationSettings& settings, bool wantMoonTimes, WorkTeam& team,
                           LineOfDate lineOf)
    : settings_(settings), want_(wantMoonTimes) {
  using namespace std::chrono;
  try {
    first_ = DayNumberOfDate(settings.StartDate, 12);
    if (want_) {
      // The difference of the dates, one less than the number of lines: 1 to 31 January gives 30
      // and 31 lines.
      count_ = CheckedInt16((sys_days{settings.EndDate} - sys_days{settings.StartDate}).count(),
                            "Moon block day count");
    }
  } catch (...) {
    setupError_ = std::current_exception();
    return;
  }
  // With an end date before the start nothing is queued, and the negative count is left for
  // HeaderLine to check in Write.
  if (!want_ || count_ < 0) return;
  if (lineOf) {
    // Sized before the work is queued, since the tasks write into their slots by index and the
    // vector must not move under them.
    lines_.resize(static_cast<std::size_t>(count_) + 1);
    job_ = team.Add(lines_.size(), 16, [this, lineOf](std::size_t i) {
      lines_[i] = lineOf(year_month_day{sys_days{settings_.StartDate} + days{i}});
    });
    return;
  }
  days_.resize(static_cast<std::size_t>(count_) + 1);
  job_ = team.Add(days_.size(), 5, [this](std::size_t i) {
    days_[i] = MoonDayAt(settings_, first_ + static_cast<double>(i));
  });
}

void MoonBlockJob::Write(DataFile& file) {
  if (setupError_) std::rethrow_exception(setupError_);
  file.WriteLine(HeaderLine(BlockKind::Moon, count_));
  if (!want_ || count_ < 0) return;

  const std::vector<std::exception_ptr> errors = job_.Wait();
  const auto write = [&](DayNumber d, const MoonHours& times) {
    std::string line;
    AppendEncoded(line, FileValue(times.Rise * 60, Block, d, "moonrise"));
    AppendEncoded(line, FileValue(times.Set * 60, Block, d, "moonset"));
    line.push_back(LineTerminator);
    file.WriteLine(line);
  };
  if (!lines_.empty()) {
    for (int i = 0; i <= count_; ++i) {
      // An error surfaces only when its day's turn comes, after the lines of the days before it
      // have gone to the file.
      if (errors[i]) std::rethrow_exception(errors[i]);
      write(first_ + i, lines_[i]);
    }
    return;
  }
  // The day before and the day after the range, which only a line's
  // corrections may need, are computed when they are needed.
  const auto dayAt = [&](int i) {
    // Tested first because the errors and the days have slots for 0 to the count only.
    if (i < 0 || i > count_) return MoonDayAt(settings_, first_ + i);
    if (errors[i]) std::rethrow_exception(errors[i]);
    return days_[i];
  };
  for (int i = 0; i <= count_; ++i) {
    write(first_ + i, MoonLineTimes(dayAt(i), [&](int k) { return dayAt(i + k); }));
  }
}

void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes,
                    unsigned threads) {
  // Declared before the job, so that the job is destroyed while its team still exists.
  WorkTeam team(threads);
  MoonBlockJob job(settings, wantMoonTimes, team);
  job.Write(file);
}

}  // namespace tavren
