#include "datafile/moon_block.h"

#include <chrono>
#include <cstddef>
#include <exception>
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

// What a line reads of a day's events.
struct MoonDay {
  RiseSetEvent Rise, Set;
};

MoonDay MoonDayAt(const GenerationSettings& s, DayNumber d) {
  const Observer observer =
      MakeObserver(d, s.LatitudeDegrees, s.LatitudeMinutes, s.LongitudeDegrees, s.LongitudeMinutes);
  const DayEvents events = ComputeDayEvents(d, Moon, observer, s.ZoneHours);
  return {events.Events[0], events.Events[1]};
}

double SettledTime(const RiseSetEvent& e, bool rise, DayNumber d) {
  if (e.Outcome == RiseSetOutcome::NotSettled) {
    ThrowBlockError(Block, d, rise ? "moonrise" : "moonset",
                    "the iteration did not settle, so the day has no time to write");
  }
  return e.Time;
}

}  // namespace

void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes,
                    unsigned threads) {
  using namespace std::chrono;
  const year_month_day start = settings.StartDate;
  const DayNumber first = DayNumberOfDate(start, 12);  // noon UT of the start date
  Int16 count = 0;
  if (wantMoonTimes) {
    count = CheckedInt16((sys_days{settings.EndDate} - sys_days{start}).count(),
                         "Moon block day count");
  }
  file.WriteLine(HeaderLine(BlockKind::Moon, count));
  if (!wantMoonTimes || count < 0) return;

  // The days of the range are computed on the threads; the day before and the
  // day after, which only a line's corrections may need, when they are needed.
  const std::size_t days = static_cast<std::size_t>(count) + 1;
  std::vector<MoonDay> range(days);
  // About 5 us a day: a thread pays from a few days on.
  const auto errors = ParallelFor(days, threads, 16, [&](std::size_t i) {
    range[i] = MoonDayAt(settings, first + static_cast<double>(i));
  });
  const auto dayAt = [&](int i) {
    if (i < 0 || i >= count + 1) return MoonDayAt(settings, first + i);
    if (errors[i]) std::rethrow_exception(errors[i]);
    return range[i];
  };

  std::string line;
  for (int i = 0; i <= count; ++i) {
    const DayNumber d = first + i;
    const MoonDay today = dayAt(i);
    // The marker of an unsettled iteration is below 0 and would pass for a rise
    // before the day; it is refused rather than replaced by the next day's rise.
    double rise = SettledTime(today.Rise, true, d);
    double set = SettledTime(today.Set, false, d);
    if (rise < 0) rise = SettledTime(dayAt(i + 1).Rise, true, d + 1) + 24;
    if (set > 24) set = SettledTime(dayAt(i - 1).Set, false, d - 1) - 24;
    line.clear();
    AppendEncoded(line, FileValue(rise * 60, Block, d, "moonrise"));
    AppendEncoded(line, FileValue(set * 60, Block, d, "moonset"));
    line.push_back(LineTerminator);
    file.WriteLine(line);
  }
}

}  // namespace tavren
