// Whole files for two places, compared byte for byte with reference files
// computed independently of this code (tests/data).
#include <gtest/gtest.h>

#include "app/generation.h"
#include "datafile/tests/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Degrees and minutes must carry the same sign, so a southern place passes both as negatives, as
// in -33 and -52. The dates are fixed here and not taken from the clock, since the expected files
// hold these very dates.
GenerationSettings ReferenceSettings(double latDeg, double latMin, double lonDeg, double lonMin,
                                     Int16 zone) {
  GenerationSettings s;
  s.LatitudeDegrees = latDeg;
  s.LatitudeMinutes = latMin;
  s.LongitudeDegrees = lonDeg;
  s.LongitudeMinutes = lonMin;
  s.ZoneHours = zone;
  s.WantSunData = s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = true;
  s.StartDate = 2024y / December / 21;
  s.EndDate = 2025y / December / 21;
  s.DstRules[0] = {4, 6, 2, 2, 3};
  s.DstRules[1] = {4, 6, 9, 3, 2};
  return s;
}

TEST(ReferenceFiles, GeneratedFilesMatchByteForByte) {
  struct Case {
    const char* file;
    GenerationSettings settings;
  };
  const Case cases[] = {
      {"default-2024-12-21.txt", ReferenceSettings(41, 23, 2, 11, 1)},
      {"south-2024-12-21.txt", ReferenceSettings(-33, -52, 151, 12, 10)},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // The callback counts sign searches that failed. It captures the counter by reference, so the
    // count can be checked after the run.
    int signFailures = 0;
    RunGeneration(c.settings, folder / "ZAstro1.txt",
                  [&](const SignSearchFailure&) { ++signFailures; });
    const std::string expected = ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / c.file);
    // An empty expected text would let an empty output pass as a match, so the case stops here.
    ASSERT_FALSE(expected.empty()) << c.file;
    EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), expected) << c.file;
    EXPECT_EQ(signFailures, 0) << c.file;
  }
}

TEST(ReferenceFiles, AFailingBlockLeavesTheEarlierFileAsItWas) {
  TempFolder folder;
  const std::string earlier =
      ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / "default-2024-12-21.txt");
  // The earlier file is a complete reference file, so even a partial overwrite shows in the
  // comparison below.
  WriteFile(folder / "ZAstro1.txt", earlier);
  // The zone passes its own check, but the times of day in minutes leave 16 bits.
  GenerationSettings s = ReferenceSettings(41, 23, 2, 11, 546);
  // 546 hours are 32760 minutes, 7 below the 16-bit limit of 32767, so adding a time of day of 8
  // minutes or more would no longer fit.
  EXPECT_THROW(RunGeneration(s, folder / "ZAstro1.txt"), std::runtime_error);
  EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), earlier);
  EXPECT_EQ(testing::EntryCount(folder.Path()), 1);
}

}  // namespace
}  // namespace tavren
