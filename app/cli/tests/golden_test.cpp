// Whole files for two places, compared byte for byte with reference files
// computed independently of this code (testdata/).
#include <gtest/gtest.h>

#include "app/generation.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;
using testing::ReadFile;
using testing::ReferenceSettings;
using testing::TempFolder;
using testing::WriteFile;

TEST(ReferenceFiles, GeneratedFilesMatchByteForByte) {
  struct Case {
    const char* file;
    GenerationSettings settings;
  };
  const Case cases[] = {
      {"default-2024-12-21.txt", ReferenceSettings(testing::Barcelona)},
      {"south-2024-12-21.txt", ReferenceSettings(testing::Sydney)},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const GenerationResult result = RunGeneration(c.settings, folder / "ZAstro1.txt");
    const std::string expected = ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / c.file);
    ASSERT_FALSE(expected.empty()) << c.file;
    EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), expected) << c.file;
    EXPECT_TRUE(result.SignFailures.empty()) << c.file;
  }
}

// The precise method's file of the default settings, made by this code: not
// a proof of its times (docs/accuracy.md measures those), but any change to
// the precise bytes shows here, and the page's tests download the same file.
TEST(PreciseFile, TheDefaultSettingsGiveTheKeptFileByteForByte) {
  GenerationSettings s = ReferenceSettings(testing::Barcelona);
  s.Method = GenerationMethod::Precise;
  TempFolder folder;
  RunGeneration(s, folder / "ZAstro1.txt");
  const std::string expected =
      ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / "precise-2024-12-21.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), expected);
}

TEST(ReferenceFiles, AFailingBlockLeavesTheEarlierFileAsItWas) {
  TempFolder folder;
  const std::string earlier =
      ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / "default-2024-12-21.txt");
  WriteFile(folder / "ZAstro1.txt", earlier);
  // Its minutes fit 16 bits, but the times of day in minutes would leave them
  // mid-run: refused before the run, as no zone of the world is so far east.
  GenerationSettings s = ReferenceSettings();
  s.ZoneHours = 546;
  EXPECT_THROW(RunGeneration(s, folder / "ZAstro1.txt"), SettingsError);
  EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), earlier);
  EXPECT_EQ(testing::EntryCount(folder.Path()), 1);
}

}  // namespace
}  // namespace tavren
