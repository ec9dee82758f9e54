#include "datafile/quote.h"

#include <cstdio>

namespace tavren {

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes
// there are none (a stray continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF, a sequence cut short).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

std::string Escape(const char* format, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit) {
  return "\"" + SafeText(text, limit) + "\"";
}

std::string SafeText(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;  // characters, an escaped one counted as one
  for (std::size_t i = 0; i < text.size(); ++shown) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = SequenceLength(text, i);
    const std::size_t step = length == 0 ? 1 : length;
    // The last room goes to the ellipsis unless this is the last character.
    if (limit > 0 && shown + 1 >= limit && i + step < text.size()) {
      out += "…";
      break;
    }
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      out += Escape("\\x%02x", lead);  // a control byte, or one that is not UTF-8
    } else if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      out += Escape("\\u%04x", static_cast<unsigned char>(text[i + 1]));  // C1: U+0080..U+009F
    } else {
      out.append(text, i, length);
    }
    i += step;
  }
  return out;
}

}  // namespace tavren
