/*
 * Turns computed values into the 16-bit numbers the file can hold, or stops with a BlockError that
 * names the block, the date and the event.
 */
#include "datafile/block_values.h"

#include <cmath>
#include <sstream>

#include "datafile/settings.h"

namespace tavren {

std::string DateOfDayNumber(DayNumber d) {
  // Converting a double that does not fit an int is undefined, so such day numbers are shown as
  // plain numbers. NaN needs the isfinite test, since it compares false with any limit.
  if (!std::isfinite(d) || std::fabs(d) > 1e7) return "day number " + std::to_string(d);
  // floor keeps negative day numbers on their own day: -0.25 belongs to day -1, where a bare cast
  // would give 0.
  return IsoDate(DateOfDay(static_cast<int>(std::floor(d))));
}

std::string_view EventName(int index) {
  static constexpr std::string_view names[] = {"rise",
                                               "set",
                                               "sunrise (-0.833 degrees)",
                                               "sunset (-0.833 degrees)",
                                               "dawn at -6 degrees",
                                               "dusk at -6 degrees",
                                               "dawn at -12 degrees",
                                               "dusk at -12 degrees",
                                               "dawn at -15 degrees",
                                               "dusk at -15 degrees",
                                               "dawn at -18 degrees",
                                               "dusk at -18 degrees"};
  return index >= 0 && index < 12 ? names[index] : "event";
}

void ThrowBlockError(std::string_view block, DayNumber day, std::string_view event,
                     std::string_view problem) {
  throw BlockError(std::string(block) + " block, " + DateOfDayNumber(day) + ", " +
                   std::string(event) + ": " + std::string(problem));
}

Int16 FileValue(double value, std::string_view block, DayNumber day, std::string_view event) {
  const std::optional<Int16> rounded = TryRoundToInt16(value);
  // -32767.5 ties to the even -32768, which fits Int16 and is still refused here.
  if (!rounded || *rounded == Int16Min) {  // -32768 has no encoding
    std::ostringstream problem;
    problem << "the value " << value << " cannot be written (the file holds -32767..32767)";
    ThrowBlockError(block, day, event, problem.str());
  }
  return *rounded;
}

}  // namespace tavren
