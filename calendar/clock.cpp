/*
 * Gives the present local time through one replaceable function: a read calls whatever
 * CurrentClock holds, and a guard swaps its own function in and puts the former one back, so
 * nested guards must end in reverse order.
 */
#include "calendar/clock.h"

#include <ctime>
#include <utility>

namespace tavren {

namespace {

LocalDateTime SystemLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::function<LocalDateTime()>& CurrentClock() {
  static std::function<LocalDateTime()> clock = SystemLocalDateTime;
  return clock;
}

}  // namespace

LocalDateTime PresentLocalDateTime() { return CurrentClock()(); }

ScopedClockOverride::ScopedClockOverride(std::function<LocalDateTime()> clock)
    : previous_(std::exchange(CurrentClock(), std::move(clock))) {}

ScopedClockOverride::ScopedClockOverride(LocalDateTime fixed)
    : ScopedClockOverride([fixed] { return fixed; }) {}

ScopedClockOverride::~ScopedClockOverride() { CurrentClock() = std::move(previous_); }

}  // namespace tavren
