// The number encoding of the data file: base 16, most significant digit first,
// digits "@" (0) to "O" (15), no leading "@", ended by exactly one sign
// character ("+" for positive values, "-" for zero and negative ones). Zero is
// the sign alone. Numbers follow one another without separators, so a line
// splits after each sign.
#pragma once

#include <string>

#include "calendar/numbers.h"

namespace tavren {

inline constexpr int EncodableMin = -32767;
inline constexpr int EncodableMax = 32767;

// The text of `value`: 1 is "A+", -1 "A-", 0 "-", 16 "A@+", 32767 "GOOO+".
// -32768 has no positive counterpart in 16 bits: std::domain_error.
std::string EncodeNumber(Int16 value);

// Appends the text of EncodeNumber(value) to `out` without a temporary.
void AppendEncoded(std::string& out, Int16 value);

}  // namespace tavren
