// The number encoding of the data file: base 16, most significant digit first,
// digits "@" (0) to "O" (15), no leading "@", ended by exactly one sign
// character ("+" for positive values, "-" for zero and negative ones). Zero is
// the sign alone. Numbers follow one another without separators, so a line
// splits after each sign.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/numbers.h"

namespace tavren {

inline constexpr int EncodableMin = -32767;
inline constexpr int EncodableMax = 32767;

// The text of `value`: 1 is "A+", -1 "A-", 0 "-", 16 "A@+", 32767 "GOOO+".
// -32768 has no positive counterpart in 16 bits: std::domain_error.
std::string EncodeNumber(Int16 value);

// Appends the text of EncodeNumber(value) to `out` without a temporary.
void AppendEncoded(std::string& out, Int16 value);

// Why a text does not hold an encoded number, and at which byte (0-based) of it.
class NumberFormatError : public std::invalid_argument {
 public:
  NumberFormatError(std::size_t offset, const std::string& problem)
      : std::invalid_argument(problem), offset_(offset) {}
  std::size_t Offset() const { return offset_; }

 private:
  std::size_t offset_;
};

struct EncodedNumber {
  Int16 Value = 0;
  std::size_t Length = 0;  // bytes taken: the digits and the sign
};

// The inverse of EncodeNumber: the number at the start of `text`, its digits
// up to and including the first sign. Throws NumberFormatError at a byte that
// is neither a digit nor a sign, at a leading "@", at a "+" without digits
// (zero is "-" alone), at the end of a text whose digits have no sign, and at
// the number's first byte when its value lies outside -32767..32767.
EncodedNumber ReadEncodedNumber(std::string_view text);

// The value of a text that holds exactly one encoded number: "A@+" gives 16.
// Throws NumberFormatError as ReadEncodedNumber does, and for text after it.
Int16 DecodeNumber(std::string_view text);

}  // namespace tavren
