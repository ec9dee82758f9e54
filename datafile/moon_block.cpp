#include "datafile/moon_block.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/internal/block_jobs.h"
#include "datafile/layout.h"
#include "datafile/reference_source.h"
#include "parallel/work_team.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "Moon";

}  // namespace

double MoonLineMinutes(double hours, bool onTheirDay) {
  // A rise or set in the day's last half minute would round to 24:00, which
  // the device reads as the next day's, and a set in the half minute before
  // the day to 00:00, which it reads as the day's own.
  constexpr double LastMinute = 1439.0 / 60, MinuteBefore = -1.0 / 60;
  if (onTheirDay) {
    if (hours > LastMinute && hours < 24) hours = LastMinute;
    if (hours > MinuteBefore && hours < 0) hours = MinuteBefore;
  }
  return hours * 60;
}

MoonBlockJob::MoonBlockJob(const GenerationSettings& settings, bool wantMoonTimes,
                           const DaySource& source, WorkTeam& team)
    : settings_(settings), want_(wantMoonTimes), source_(source) {
  using namespace std::chrono;
  try {
    first_ = DayNumberOfDate(settings.StartDate, 12);
    if (want_) {
      count_ = CheckedInt16((sys_days{settings.EndDate} - sys_days{settings.StartDate}).count(),
                            "Moon block day count");
    }
  } catch (...) {
    setupError_ = std::current_exception();
    return;
  }
  if (!want_ || count_ < 0) return;
  days_.resize(static_cast<std::size_t>(count_) + 1);
  job_ = team.Add(days_.size(), 5, [this](std::size_t i) {
    days_[i] = source_.Moon(year_month_day{sys_days{settings_.StartDate} + days{i}});
  });
}

void MoonBlockJob::Write(DataFile& file) {
  using namespace std::chrono;
  if (setupError_) std::rethrow_exception(setupError_);
  file.WriteLine(HeaderLine(BlockKind::Moon, count_));
  if (!want_ || count_ < 0) return;

  const std::vector<std::exception_ptr> errors = job_.Wait();
  // The days before and after the range, which only a line's search may
  // need, are computed when they are needed.
  const auto dayAt = [&](int i) {
    if (i < 0 || i > count_) {
      return source_.Moon(year_month_day{sys_days{settings_.StartDate} + days{i}});
    }
    if (errors[i]) std::rethrow_exception(errors[i]);
    return days_[i];
  };
  const MoonLineReach reach = source_.MoonReach();
  std::string line;
  for (int i = 0; i <= count_; ++i) {
    MoonLineTimes moon(dayAt(i), reach);
    while (const int k = moon.NextDay()) moon.Take(dayAt(i + k));
    const MoonRiseSet& times = moon.Line();
    const DayNumber d = first_ + i;
    line.clear();
    AppendEncoded(line, FileValue(MoonLineMinutes(times.Rise.Time, reach.MinutesOnTheirDay), Block,
                                  d, "moonrise"));
    AppendEncoded(line, FileValue(MoonLineMinutes(times.Set.Time, reach.MinutesOnTheirDay), Block,
                                  d, "moonset"));
    line.push_back(LineTerminator);
    file.WriteLine(line);
  }
}

void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes,
                    unsigned threads) {
  const ReferenceDaySource source(settings.Place, settings.ZoneHours);
  WorkTeam team(RunThreads(threads));
  MoonBlockJob job(settings, wantMoonTimes, source, team);
  job.Write(file);
}

}  // namespace tavren
