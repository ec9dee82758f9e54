#include "calendar/numbers.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tavren {

namespace {

[[noreturn]] void ThrowOutOfRange(std::string_view what, const std::string& shown) {
  std::ostringstream message;
  message << what << ": " << shown << " is outside the signed 16-bit range -32768..32767";
  throw std::overflow_error(message.str());
}

}  // namespace

Int16 CheckedInt16(long long value, std::string_view what) {
  if (value < Int16Min || value > Int16Max) ThrowOutOfRange(what, std::to_string(value));
  return static_cast<Int16>(value);
}

double RoundHalfEven(double x) {
  if (!std::isfinite(x)) return x;
  // x - trunc(x) is exact, so a tie is seen exactly; a tie goes to the even
  // neighbour, which is twice the rounded half.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return std::round(x);
}

std::optional<Int16> TryRoundToInt16(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= Int16Min && r <= Int16Max)) return std::nullopt;
  return static_cast<Int16>(r);
}

Int16 RoundToInt16(double x, std::string_view what) {
  const std::optional<Int16> r = TryRoundToInt16(x);
  if (!r) {
    std::ostringstream shown;
    shown.precision(17);
    shown << x;
    ThrowOutOfRange(what, shown.str());
  }
  return *r;
}

}  // namespace tavren
