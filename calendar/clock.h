// The one place where the system reads the present local date and time.
// Tests replace the clock with a fixed moment through ScopedClockOverride.
//
// The seam is a plain global and not thread-safe: reading the clock from
// several threads is fine while no override comes or goes, but an override
// must be set up and removed while no other thread reads the clock (in a
// test, before its worker threads start and after they end).
#pragma once

#include <optional>

namespace tavren {

// A civil local date and time as the system clock gives it.
struct LocalDateTime {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
  int Hour = 0;   // 0..23
  int Minute = 0;
  int Second = 0;
};

// The present local date and time (the system clock in the user's time zone),
// or the override's moment while one is active.
LocalDateTime PresentLocalDateTime();

// While alive, PresentLocalDateTime returns `fixed`. Overrides nest; the
// previous clock comes back when the guard is destroyed.
class ScopedClockOverride {
 public:
  explicit ScopedClockOverride(LocalDateTime fixed);
  ~ScopedClockOverride();
  ScopedClockOverride(const ScopedClockOverride&) = delete;
  ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

 private:
  std::optional<LocalDateTime> previous_;  // none: the system clock
};

}  // namespace tavren
