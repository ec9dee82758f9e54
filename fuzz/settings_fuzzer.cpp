// Any text given to the command line's setting parsers: each returns a value or
// throws SettingsError; anything else is a fault. The first byte picks the
// parser. A parsed date or rule must read back the same from its own text; a
// refusal's message is safe to print and short, whatever the text held.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/settings_text.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "settings_fuzzer: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavren;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 5) {
      case 0:
        ParsePlaceAngle(text, Setting::Latitude);
        break;
      case 1:
        ParsePlaceAngle(text, Setting::Longitude);
        break;
      case 2: {
        const Int16 n = ParseWholeNumber(text, Setting::Zone, "--zone");
        Require(ParseWholeNumber(std::to_string(n), Setting::Zone, "--zone") == n,
                "a number does not read back");
        break;
      }
      case 3: {
        const auto date = ParseDate(text, Setting::StartDate, "--from");
        Require(ParseDate(WindowDate(date), Setting::StartDate, "--from") == date,
                "a date does not read back");
        break;
      }
      case 4: {
        const ClockRule rule = ParseDstRule(text, Setting::Rule1);
        Require(ParseDstRule(FormatDstRule(rule), Setting::Rule1) == rule,
                "a rule does not read back");
        break;
      }
    }
  } catch (const SettingsError& e) {
    const std::string_view message = e.what();
    for (const char c : message) {
      const auto byte = static_cast<unsigned char>(c);
      Require(byte >= 0x20 && byte != 0x7F, "a refusal's message holds a control byte");
    }
    // 79 characters quoted as six-byte escapes at most, beside the longest words.
    Require(message.size() < 800, "a refusal's message echoes the whole text");
  }
  return 0;
}
