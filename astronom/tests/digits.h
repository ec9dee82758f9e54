// Comparison with a reference value given as decimal digits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavren::testing {

// `expected` is a decimal such as "5.4071224568": the actual value must lie
// within half a unit of its last digit. A trailing "..." marks digits cut off
// rather than rounded ("118.139150808..."): the actual value must then begin
// with them, i.e. lie within one unit of the last digit, away from zero.
inline ::testing::AssertionResult MatchesDigits(double actual, std::string expected) {
  const bool truncated = expected.size() > 3 && expected.ends_with("...");
  if (truncated) expected.resize(expected.size() - 3);
  const auto point = expected.find('.');
  const int decimals = point == std::string::npos ? 0 : int(expected.size() - point - 1);
  const double value = std::stod(expected);
  const double unit = std::pow(10.0, -decimals);
  bool ok;
  if (truncated) {
    const double magnitude = std::fabs(actual), start = std::fabs(value);
    ok = std::signbit(actual) == std::signbit(value) && magnitude >= start - unit * 1e-6 &&
         magnitude < start + unit;
  } else {
    ok = std::fabs(actual - value) <= 0.5 * unit;
  }
  if (ok) return ::testing::AssertionSuccess();
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.*f", decimals + 3, actual);
  return ::testing::AssertionFailure()
         << shown << " does not match the reference " << expected << (truncated ? "..." : "");
}

}  // namespace tavren::testing
