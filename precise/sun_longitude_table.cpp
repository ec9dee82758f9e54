/*
 * Answers a Sun longitude moment from a table compiled into the library, and computes it with
 * SunLongitudeMoment when the table lacks that start and target.
 */
#include "precise/internal/sun_longitude_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "precise/sky.h"

namespace tavren::precise {

namespace {

// Written by precise_sun_longitude_table when the library is built.
constexpr SunLongitudeEntry Table[] = {
#include "sun_longitude_table.inc"
};

}  // namespace

std::span<const SunLongitudeEntry> SunLongitudeTable() { return Table; }

DayNumber KnownSunLongitudeMoment(double target, DayNumber from) {
  // The binary search needs the table sorted this way, by From and then Target; Moment takes no
  // part, so the key's 0 is harmless.
  const auto before = [](const SunLongitudeEntry& e, const SunLongitudeEntry& key) {
    return e.From != key.From ? e.From < key.From : e.Target < key.Target;
  };
  // The bounds keep the casts to int in range; a fractional or NaN argument goes on to the
  // computation.
  if (from == std::floor(from) && target == std::floor(target) && std::fabs(from) < 1e6 &&
      std::fabs(target) < 1e6) {
    const SunLongitudeEntry key{static_cast<int>(from), static_cast<int>(target), 0};
    const auto* e = std::lower_bound(std::begin(Table), std::end(Table), key, before);
    // lower_bound may stop at a later neighbour, so both fields must match.
    if (e != std::end(Table) && e->From == key.From && e->Target == key.Target) return e->Moment;
  }
  return SunLongitudeMoment(target, from);
}

}  // namespace tavren::precise
