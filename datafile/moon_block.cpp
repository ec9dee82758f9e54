#include "datafile/moon_block.h"

#include <chrono>
#include <optional>
#include <string>

#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "Moon";

DayEvents MoonEvents(const GenerationSettings& s, DayNumber d) {
  const Observer observer =
      MakeObserver(d, s.LatitudeDegrees, s.LatitudeMinutes, s.LongitudeDegrees, s.LongitudeMinutes);
  return ComputeDayEvents(d, Moon, observer, s.ZoneHours);
}

double SettledTime(const DayEvents& events, int index, DayNumber d) {
  const RiseSetEvent& e = events.Events[index];
  if (e.Outcome == RiseSetOutcome::NotSettled) {
    ThrowBlockError(Block, d, index == 0 ? "moonrise" : "moonset",
                    "the iteration did not settle, so the day has no time to write");
  }
  return e.Time;
}

}  // namespace

void WriteMoonBlock(DataFile& file, const GenerationSettings& settings, bool wantMoonTimes) {
  using namespace std::chrono;
  file.WriteText(MoonHeaderPrefix);
  const year_month_day start = settings.StartDate;
  DayNumber d = DayNumberOfDate(start, 12);  // noon UT of the start date
  Int16 count = 0;
  if (wantMoonTimes) {
    count = CheckedInt16((sys_days{settings.EndDate} - sys_days{start}).count(),
                         "Moon block day count");
  }
  std::string line;
  AppendEncoded(line, count);
  line.push_back(LineTerminator);
  file.WriteLine(line);
  if (!wantMoonTimes) return;

  // A day's neighbours are the lines before and after it, so each day's events
  // are computed once and serve up to three lines.
  std::optional<DayEvents> previous, next;
  for (int i = 0; i <= count; ++i) {
    const DayEvents today = next ? *next : MoonEvents(settings, d);
    next.reset();
    // The marker of an unsettled iteration is below 0 and would pass for a rise
    // before the day; it is refused rather than replaced by the next day's rise.
    double rise = SettledTime(today, 0, d);
    double set = SettledTime(today, 1, d);
    if (rise < 0) {
      next = MoonEvents(settings, d + 1);
      rise = SettledTime(*next, 0, d + 1) + 24;
    }
    if (set > 24) {
      if (!previous) previous = MoonEvents(settings, d - 1);
      set = SettledTime(*previous, 1, d - 1) - 24;
    }
    previous = today;
    line.clear();
    AppendEncoded(line, FileValue(rise * 60, Block, d, "moonrise"));
    AppendEncoded(line, FileValue(set * 60, Block, d, "moonset"));
    line.push_back(LineTerminator);
    file.WriteLine(line);
    d = d + 1;
  }
}

}  // namespace tavren
