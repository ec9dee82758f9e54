// The seed of a test that draws random moments or choices: $TAVREN_TEST_SEED
// when set, so that a failure can be run again as it was, else a fresh one.
// The test shows it with its failures (SCOPED_TRACE(SeedTrace(seed))).
#pragma once

#include <cstdlib>
#include <random>
#include <string>

namespace tavren::testing {

inline unsigned TestSeed() {
  if (const char* given = std::getenv("TAVREN_TEST_SEED")) {
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

inline std::string SeedTrace(unsigned seed) {
  return "random seed " + std::to_string(seed) + " (TAVREN_TEST_SEED=" + std::to_string(seed) +
         " runs it again)";
}

}  // namespace tavren::testing
