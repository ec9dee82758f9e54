/*
 * Turns a pair of yearly clock rules into the minutes that summer time adds at a given moment, and
 * reads those rules from the command line. Moments are counted in minutes of standard time, so
 * each rule's hour is first brought back from the clock in force just before it. Options are
 * registered first, then read into the generation settings, whose two rules make up the returned
 * SummerTime.
 */
#include "app/cli/summer_time.h"

#include <algorithm>

#include "app/cli/report.h"
#include "app/settings_text.h"
#include "calendar/daynumber.h"

namespace tavren {

namespace {

using namespace std::chrono;

struct Change {
  StandardMinute Moment = 0;  // in standard time
  int Offset = 0;             // what the clock adds from then on
};

int Shift(const ClockRule& rule) { return (rule.NewHour - rule.Hour) * 60; }

// With rules 2 to 3 and 3 to 2, the shifts are 60 and -60: the first falls at 120 - 0 and the
// second at 180 - 60, both 120 minutes after standard midnight.
std::array<Change, 2> ChangesOf(const std::array<ClockRule, 2>& rules, int year) {
  std::array<Change, 2> changes;
  for (int r = 0; r < 2; ++r) {
    // A change that ends summer time happens at the rule's hour of the summer clock.
    const int before = std::max(0, Shift(rules[1 - r]));
    changes[r].Moment = StandardMinuteOf(rules[r].ChangeDate(year)) + rules[r].Hour * 60 - before;
    // A backward shift counts as 0, which is plain standard time, not an offset below it.
    changes[r].Offset = std::max(0, Shift(rules[r]));
  }
  return changes;
}

}  // namespace

StandardMinute StandardMinuteOf(year_month_day date) {
  return StandardMinute{DayOfDate(date)} * MinutesPerDay;
}

bool SummerTime::MovesClock() const { return Shift(Rules[0]) != 0 || Shift(Rules[1]) != 0; }

int SummerTime::OffsetAt(StandardMinute moment) const {
  const year_month_day date = DateOfDay(SplitDays(moment).Days);
  const std::array<Change, 2> changes = ChangesOf(Rules, static_cast<int>(date.year()));
  const Change* last = nullptr;    // the year's last change
  const Change* latest = nullptr;  // the last one by `moment`
  for (const Change& c : changes) {
    if (!last || c.Moment >= last->Moment) last = &c;
    if (c.Moment <= moment && (!latest || c.Moment >= latest->Moment)) latest = &c;
  }
  // Before the year's first change, the state left by the previous year holds; the rules repeat
  // yearly, so this year's last change gives it. With a start in October and an end in March,
  // January gets the October offset.
  return (latest ? latest : last)->Offset;
}

// Hours appear as the rules state them, not converted to standard time, and in rule order, not
// date order.
std::vector<std::string> SummerTime::ChangesText(int year) const {
  std::vector<std::string> texts;
  for (const ClockRule& rule : Rules) {
    texts.push_back(IsoDate(rule.ChangeDate(year)) + " at " + ClockText(rule.Hour, 0) + " is " +
                    ClockText(rule.NewHour, 0));
  }
  return texts;
}

// CLI11 writes into `options` while parsing, so it must outlive that.
void AddClockOptions(CLI::App& command, ClockOptions& options, bool hasPlace) {
  command.add_option("--tz", options.Tz,
                     hasPlace ? "Zone of the tz database, such as Europe/Madrid: fills --zone, "
                                "--dst1, --dst2 and the place (its principal city) that are not "
                                "given"
                              : "Zone of the tz database, such as Europe/Madrid: fills --zone, "
                                "--dst1 and --dst2 that are not given");
  command.add_option("--dst1", options.Dst1,
                     "First rule row, as generate takes it: clock times then add the summer hour");
  command.add_option("--dst2", options.Dst2, "Second rule row, as generate takes it");
}

// Rules given explicitly are parsed first and barred from the zone's fill, so they win over it. A
// throw can leave `settings` partly changed.
std::optional<SummerTime> ReadClockOptions(const ClockOptions& options,
                                           GenerationSettings& settings, ZoneFill fill,
                                           std::vector<std::string>& notes) {
  if (!options.Tz && !options.Dst1 && !options.Dst2) return std::nullopt;
  if (options.Dst1) settings.DstRules[0] = ParseDstRule(*options.Dst1, Setting::Rule1);
  if (options.Dst2) settings.DstRules[1] = ParseDstRule(*options.Dst2, Setting::Rule2);
  if (options.Tz) {
    fill.DstRule0 = !options.Dst1;
    fill.DstRule1 = !options.Dst2;
    settings.WantDaylightSaving = true;
    const std::string given =
        options.TzOfPlace ? "--place " + *options.TzOfPlace : "--tz " + *options.Tz;
    try {
      for (std::string& note : ApplyZone(settings, *options.Tz, fill)) {
        notes.push_back(given + ": " + std::move(note));
      }
    } catch (const ZoneError& e) {
      // The zone came from the place, so the error names the option the user typed.
      if (options.TzOfPlace) throw ZoneError(Setting::City, "--place", e.what());
      throw ZoneError(Setting::Tz, "--tz", e.what());
    }
  }
  return SummerTime{settings.DstRules};
}

}  // namespace tavren
