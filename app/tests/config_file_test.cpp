/*
 * Puts real files, links, a folder and a FIFO in a temporary folder and checks both halves of what
 * ReadConfigFile answers, Text and Refusal. The table's cases share one path, so the loop clears
 * it, lets the case build its entry, then reads and compares. The last test takes a file's
 * permissions away to reach the refusal that carries the system's reason.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "testing/temp_folder.h"

namespace tavren {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// Whatever stands at the path, the answer comes at once: only a regular file
// of at most the limit is read, and what else is there is named.
TEST(ConfigFile, OnlyASmallRegularFileIsReadAndNothingWaits) {
  const TempFolder folder;
  const std::filesystem::path file = folder / "file";
  // The limit is spelled out here while the cases size their files by MaxConfigFileBytes, so the
  // two must agree: 65536 bytes are read, 65537 refused.
  const std::string tooLarge = "it is larger than the 65536 bytes such a file may hold";
  struct Case {
    const char* name;
    std::function<void()> make;
    // No text with an empty refusal means nothing is there; no text with a refusal means something
    // is there but was not read.
    std::optional<std::string> text;
    std::string refusal;
  };
  const Case cases[] = {
      {"a small file", [&] { WriteFile(file, "a=1\n"); }, "a=1\n", ""},
      {"exactly the limit", [&] { WriteFile(file, std::string(MaxConfigFileBytes, 'x')); },
       std::string(MaxConfigFileBytes, 'x'), ""},
      {"one byte more", [&] { WriteFile(file, std::string(MaxConfigFileBytes + 1, 'x')); },
       std::nullopt, tooLarge},
      {"a line of a megabyte", [&] { WriteFile(file, std::string(1 << 20, 'x') + "\n"); },
       std::nullopt, tooLarge},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
       std::nullopt, "it is a character device, not a regular file"},
      {"a FIFO nobody writes", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, std::nullopt,
       "it is a FIFO, not a regular file"},
      {"a folder", [&] { std::filesystem::create_directory(file); }, std::nullopt,
       "it is a folder, not a regular file"},
      {"a link to a small file",
       [&] {
         WriteFile(folder / "target", "b=2\n");
         // A relative target is resolved from the link's own folder, not the working directory, so
         // this finds the file just written.
         std::filesystem::create_symlink("target", file);
       },
       "b=2\n", ""},
      {"nothing", [] {}, std::nullopt, ""},
      {"a dangling link", [&] { std::filesystem::create_symlink("missing", file); }, std::nullopt,
       ""},
  };
  for (const Case& c : cases) {
    // Removes a link itself, never what it points to, and accepts a missing path. Without it
    // mkfifo and create_symlink would fail on the previous case's entry.
    std::filesystem::remove_all(file);
    std::filesystem::remove_all(folder / "target");
    c.make();
    const ConfigFile read = ReadConfigFile(file);
    EXPECT_EQ(read.Text, c.text) << c.name;
    EXPECT_EQ(read.Refusal, c.refusal) << c.name;
  }
  // A file on the way is no folder: nothing there, as for a missing file.
  WriteFile(folder / "plain", "x");
  // The system reports this as ENOTDIR rather than ENOENT, and both must read as missing.
  EXPECT_EQ(ReadConfigFile(folder / "plain" / "file").Refusal, "");
}

TEST(ConfigFile, AFileThatCannotBeOpenedIsRefusedWithTheSystemsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root opens a file of mode 0000 all the same";
  const TempFolder folder;
  WriteFile(folder / "locked", "a=1\n");
  ::chmod((folder / "locked").c_str(), 0);
  // The words in brackets are the system's text for EACCES.
  EXPECT_EQ(ReadConfigFile(folder / "locked").Refusal, "it cannot be opened (Permission denied)");
}

}  // namespace
}  // namespace tavren
