/*
 * Converts 16-bit numbers to and from the signed base-16 text of the data file. The writing and
 * reading sides must agree on one spelling for each value, which is why the reader refuses leading
 * zero digits and a bare "+". EncodeNumber and DecodeNumber wrap the two functions that work on
 * running text.
 */
#include "datafile/encoding.h"

#include <stdexcept>

namespace tavren {

void AppendEncoded(std::string& out, Int16 value) {
  if (value < EncodableMin) {
    throw std::domain_error("EncodeNumber: -32768 cannot be encoded (domain -32767..32767)");
  }
  const char sign = value > 0 ? '+' : '-';
  // Negating in int is exact for every value let through. Zero leaves the digit loop empty and
  // gets only its "-".
  int m = value > 0 ? value : -value;
  char digits[4];  // 32767 needs four base-16 digits
  int count = 0;
  while (m > 0) {
    // Digits come out lowest first and are appended in reverse: 16 stores "@", then "A", and is
    // written "A@+".
    digits[count++] = static_cast<char>('@' + m % 16);
    m /= 16;
  }
  while (count > 0) out.push_back(digits[--count]);
  out.push_back(sign);
}

namespace {

std::string Shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte <= 0x7E) return std::string("\"") + c + "\"";
  static constexpr char hex[] = "0123456789ABCDEF";
  return std::string("byte 0x") + hex[byte / 16] + hex[byte % 16];
}

}  // namespace

EncodedNumber ReadEncodedNumber(std::string_view text) {
  constexpr char FirstDigit = '@', LastDigit = '@' + 15;  // "@" (0) to "O" (15)
  long magnitude = 0;  // stops growing once past the domain: [0, 16 * 32768)
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' || c == '-') {
      if (c == '+' && i == 0) {
        throw NumberFormatError(0, "\"+\" without digits: zero is written \"-\" alone");
      }
      // The range is judged only at the sign, so a bad byte among the digits of an oversized
      // number is reported first.
      if (magnitude > EncodableMax) {
        const std::string_view number = text.substr(0, i + 1);
        throw NumberFormatError(
            0, "the number \"" + std::string(number.size() > 16 ? number.substr(0, 12) : number) +
                   (number.size() > 16 ? "...\"" : "\"") + " is outside -32767..32767");
      }
      const auto value = static_cast<Int16>(c == '+' ? magnitude : -magnitude);
      return {value, i + 1};
    }
    if (c < FirstDigit || c > LastDigit) {
      throw NumberFormatError(
          i, Shown(c) + " is neither a digit (\"@\" to \"O\") nor a sign (\"+\" or \"-\")");
    }
    // Only the first digit is restricted, so "A@+" passes.
    if (i == 0 && c == FirstDigit) {
      throw NumberFormatError(0,
                              "a leading \"@\": numbers are written without leading zero digits");
    }
    // Growth stops at the first value above 32767, at most 32767 * 16 + 15 = 524287, so no length
    // of digits can overflow.
    if (magnitude <= EncodableMax) magnitude = magnitude * 16 + (c - FirstDigit);
  }
  throw NumberFormatError(text.size(), text.empty() ? "a number is missing"
                                                    : "the digits have no sign (\"+\" or \"-\")");
}

Int16 DecodeNumber(std::string_view text) {
  const EncodedNumber number = ReadEncodedNumber(text);
  if (number.Length != text.size()) {
    throw NumberFormatError(number.Length, "text after the number's sign");
  }
  return number.Value;
}

std::string EncodeNumber(Int16 value) {
  std::string text;
  AppendEncoded(text, value);
  return text;
}

}  // namespace tavren
