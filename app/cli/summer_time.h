// Clock times under the two daylight-saving rule rows, read as the device
// reader reads them from the file: each rule changes the clock on its day
// when the clock shows the rule's hour; a rule whose new hour lies ahead of
// its hour starts summer time (the clock then adds the difference), any other
// ends it. A change holds from its own minute on, and before a year's first
// change the state after that year's last change holds.
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/zones/tz_rules.h"
#include "datafile/settings.h"

namespace tavren {

// A moment of local standard time: minutes from 0h of day number 0.
using StandardMinute = std::int64_t;

// The minutes from 0h of day number 0 to 0h of the date.
StandardMinute StandardMinuteOf(std::chrono::year_month_day date);

struct SummerTime {
  std::array<ClockRule, 2> Rules{};

  // Whether either rule moves the clock at all.
  bool MovesClock() const;

  // What the clock adds to standard time at `moment`: 0, or the summer hours
  // in minutes.
  int OffsetAt(StandardMinute moment) const;

  // The year's changes in the order of the rows, as the clock shows them:
  // "2025-03-30 at 02:00 is 03:00".
  std::vector<std::string> ChangesText(int year) const;
};

// The options --tz, --dst1 and --dst2 of day and year, read as generate reads
// them.
struct ClockOptions {
  std::optional<std::string> Tz, Dst1, Dst2;
  // Set when a town's zone stands in Tz: its notes and refusals then name the
  // town's option ("--place NAME"), which the user typed, not --tz.
  std::optional<std::string> TzOfPlace;
};

// --tz, --dst1 and --dst2; a command without a place has --tz fill no place.
void AddClockOptions(CLI::App& command, ClockOptions& options, bool hasPlace = true);

// The summer time the options give, none when none of them is given. --tz
// fills in `settings` what `fill` asks for (and the rules --dst1 and --dst2 do
// not give) from the zone's year of settings.StartDate; its notes for the
// user go to `notes`. A rule not given is the window's default.
std::optional<SummerTime> ReadClockOptions(const ClockOptions& options,
                                           GenerationSettings& settings, ZoneFill fill,
                                           std::vector<std::string>& notes);

}  // namespace tavren
