/*
 * Gives the system's local time unless one process-wide optional holds a fixed moment, which
 * guards swap in and later put back.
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
  // tm counts years from 1900 and months from 0, so 125 and 0 become January 2025.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// The override's moment, or none for the system clock.
std::optional<LocalDateTime>& Override() {
  static std::optional<LocalDateTime> fixed;
  return fixed;
}

}  // namespace

LocalDateTime PresentLocalDateTime() {
  const std::optional<LocalDateTime>& fixed = Override();
  return fixed ? *fixed : SystemLocalDateTime();
}

ScopedClockOverride::ScopedClockOverride(LocalDateTime fixed)
    : previous_(std::exchange(Override(), fixed)) {}

// Guards must end in reverse order of creation, or a stale moment is put back.
ScopedClockOverride::~ScopedClockOverride() { Override() = previous_; }

}  // namespace tavren
