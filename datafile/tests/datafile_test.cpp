#include "datafile/datafile.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/temp_folder.h"

namespace tavren {
namespace {

using testing::EntryCount;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(DataFile, WritesPiecesAndLinesWithCrLf) {
  TempFolder folder;
  const auto path = folder / "ZAstro1.txt";
  WriteFile(path, "old contents that are longer than the new ones\r\n");
  {
    DataFile file = DataFile::Create(path);
    file.WriteLine("; INITS$");
    file.WriteText("BCJB+");
    file.WriteText("BE@O+");
    file.WriteLine("$");
    file.Close();
  }
  EXPECT_EQ(ReadFile(path), "; INITS$\r\nBCJB+BE@O+$\r\n");
  EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(DataFile, AnUnclosedFileLeavesTheEarlierOneAsItWas) {
  TempFolder folder;
  const auto path = folder / "ZAstro1.txt";
  WriteFile(path, "earlier\r\n");
  {
    DataFile file = DataFile::Create(path);
    file.WriteLine("; INITS$");
  }
  EXPECT_EQ(ReadFile(path), "earlier\r\n");
  EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(DataFile, RefusesBytesThatAreNotPrintableAscii) {
  DataFile file = DataFile::InMemory();
  file.WriteText("ok");
  for (const char* bad : {"tab\there", "line\nbreak", "caf\xC3\xA9", "\x7F"}) {
    EXPECT_THROW(file.WriteText(bad), std::invalid_argument) << bad;
    EXPECT_THROW(file.WriteLine(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(file.Contents(), "ok");
}

TEST(DataFile, RefusesDestinationsThatCannotBeWritten) {
  TempFolder folder;
  WriteFile(folder / "plain", "x");
  std::filesystem::create_directory(folder / "ZAstro1.txt");
  // A folder that is really a file, a missing folder, and a name that is a folder:
  // each holds when the tests run as root.
  for (const auto& path : {folder / "plain" / "ZAstro1.txt", folder / "missing" / "ZAstro1.txt",
                           folder / "ZAstro1.txt"}) {
    EXPECT_THROW(DataFile::Create(path), std::runtime_error) << path;
  }
  EXPECT_EQ(ReadFile(folder / "plain"), "x");
  EXPECT_EQ(EntryCount(folder.Path()), 2);
}

}  // namespace
}  // namespace tavren
