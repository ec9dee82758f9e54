#include "datafile/encoding.h"

#include <stdexcept>

namespace tavren {

void AppendEncoded(std::string& out, Int16 value) {
  if (value < EncodableMin) {
    throw std::domain_error("EncodeNumber: -32768 cannot be encoded (domain -32767..32767)");
  }
  const char sign = value > 0 ? '+' : '-';
  int m = value > 0 ? value : -value;
  char digits[4];  // 32767 needs four base-16 digits
  int count = 0;
  while (m > 0) {
    digits[count++] = static_cast<char>('@' + m % 16);
    m /= 16;
  }
  while (count > 0) out.push_back(digits[--count]);
  out.push_back(sign);
}

std::string EncodeNumber(Int16 value) {
  std::string text;
  AppendEncoded(text, value);
  return text;
}

}  // namespace tavren
