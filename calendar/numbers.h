// The system's integer rules: signed 16-bit values where leaving the range is
// an error (never a wrapped value), and real-to-integer conversion that rounds
// to the nearest integer with ties to the even one.
#pragma once

// The library's headers need C++20 (std::chrono's calendar, defaulted
// comparisons, std::stop_token).
#if __cplusplus < 202002L
#error "Tavren's headers need C++20: compile with -std=c++20 (or CMake's cxx_std_20)"
#endif

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavren {

using Int16 = std::int16_t;

inline constexpr int Int16Min = -32768;
inline constexpr int Int16Max = 32767;

// Narrows an integer computed in wider arithmetic to 16 bits. Throws
// std::overflow_error naming `what` when the value does not fit. Sums and
// products of 16-bit operands are formed in int, where they cannot overflow,
// so checking the result is the same as checking the 16-bit operation.
Int16 CheckedInt16(long long value, std::string_view what = "value");

// Nearest integer, ties to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
// Independent of the floating-point rounding mode. NaN and infinities are
// returned unchanged.
double RoundHalfEven(double x);

// RoundHalfEven narrowed to 16 bits, or nothing when the rounded value leaves
// -32768..32767 or x is not a finite number: for callers that refuse such a
// value with a message of their own.
std::optional<Int16> TryRoundToInt16(double x);

// RoundHalfEven narrowed to 16 bits. Throws std::overflow_error naming `what`
// when the rounded value leaves -32768..32767 or x is not a finite number.
Int16 RoundToInt16(double x, std::string_view what = "value");

}  // namespace tavren
