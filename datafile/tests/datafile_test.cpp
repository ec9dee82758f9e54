/*
 * Checks on real folders that replacing a data file is all or nothing: text given to WriteLine and
 * WriteText reaches the path only through Close, and until then the earlier file stays. The
 * DataFile tests follow the route Create, write, Close and probe both ends of it, what Create
 * refuses before any work starts and what Close finds when it looks again. The FileWriter tests go
 * one level down, to ReplaceFile and ReplaceFileIn, for temporary files that have a name and the
 * leftovers of killed writes. Counting a folder's entries shows whether a temporary file stayed
 * behind.
 */
#include "datafile/datafile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "datafile/file_writer.h"
#include "datafile/internal/descriptor.h"
#include "datafile/internal/replace_file.h"
#include "datafile/moon_block.h"
#include "testing/random_seed.h"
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
  // Longer than the new text on purpose: bytes written over the old ones without cutting the file
  // would leave a tail that the comparison below catches.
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
    // The object goes out of scope without Close, as it does when an exception ends a run. Its
    // destructor must drop the text, not write it.
    DataFile file = DataFile::Create(path);
    file.WriteLine("; INITS$");
  }
  EXPECT_EQ(ReadFile(path), "earlier\r\n");
  EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(DataFile, RefusesBytesThatAreNotPrintableAscii) {
  DataFile file = DataFile::InMemory();
  file.WriteText("ok");
  // Each string breaks the rule differently: a control character, a bare line feed, two bytes
  // above 0x7F, and 0x7F itself, one past the last printable character 0x7E. The check has to come
  // before anything is appended, so after eight refusals the contents are still "ok".
  for (const char* bad : {"tab\there", "line\nbreak", "caf\xC3\xA9", "\x7F"}) {
    EXPECT_THROW(file.WriteText(bad), std::invalid_argument) << bad;
    EXPECT_THROW(file.WriteLine(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(file.Contents(), "ok");
}

// The path's kind, from lstat: what a refused write must leave as it found it.
mode_t KindAt(const std::filesystem::path& path) {
  // With lstat a symbolic link counts as a link and not as what it points to, so a link replaced
  // by a file would show. A path with nothing there gives 0, which is no file kind.
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

std::string Refusal(const std::filesystem::path& path) {
  try {
    // The returned file is dropped unclosed, so even an accepted path is not written. Only
    // runtime_error becomes text; any other exception fails the calling test.
    DataFile::Create(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "accepted";
}

TEST(DataFile, RefusesWhatIsNotARegularFile) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short, so the path stays terminated. It
  // is bind that makes the socket's entry in the folder.
  std::strncpy(address.sun_path, (folder / "socket").c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A device of its own where the system allows one (root, outside most containers).
  const bool device = ::mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  // Relative targets count from the link's own folder, which is why the messages below name the
  // full path of the target. The last link points to itself, so following it never ends.
  std::filesystem::create_symlink("fifo", folder / "link-to-fifo");
  std::filesystem::create_symlink("missing.txt", folder / "dangling");
  std::filesystem::create_symlink("loop", folder / "loop");

  struct Case {
    const char* name;
    std::string problem;
  };
  std::vector<Case> cases = {
      {"fifo", "it is a FIFO"},
      {"folder", "it is a folder"},
      {"socket", "it is a socket"},
      {"link-to-fifo",
       "it is a symbolic link to " + (folder / "fifo").string() + ", which is a FIFO"},
      {"dangling",
       "it is a symbolic link to " + (folder / "missing.txt").string() + ", which does not exist"},
      {"loop", "its symbolic links do not end (Too many levels of symbolic links)"},
  };
  if (device) cases.push_back({"null", "it is a character device"});
  for (const Case& c : cases) {
    const mode_t kind = KindAt(folder / c.name);
    EXPECT_EQ(Refusal(folder / c.name),
              "cannot write " + (folder / c.name).string() + ": " + c.problem);
    EXPECT_EQ(KindAt(folder / c.name), kind) << c.name;
  }
  ::close(listening);
  // The six entries are the FIFO, the folder, the socket and three links. Writing through the
  // dangling link would have created missing.txt and made it seven.
  EXPECT_EQ(EntryCount(folder.Path()), 6 + (device ? 1 : 0));
}

TEST(DataFile, ASymbolicLinkStaysAndItsTargetIsReplacedInItsOwnFolder) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "data");
  std::filesystem::create_directory(folder / "links");
  WriteFile(folder / "data" / "ZAstro1.txt", "earlier\r\n");
  // This target only resolves from the links folder, not from the working directory. The chain
  // link adds a second hop, through an absolute path.
  std::filesystem::create_symlink("../data/ZAstro1.txt", folder / "links" / "ZAstro1.txt");
  std::filesystem::create_symlink(folder / "links" / "ZAstro1.txt", folder / "chain");
  for (const auto& link : {folder / "links" / "ZAstro1.txt", folder / "chain"}) {
    DataFile file = DataFile::Create(link);
    // Each round writes its link's own name, "ZAstro1.txt$" and then "chain$", so the second round
    // cannot pass on what the first one left.
    file.WriteLine(link.filename().string() + "$");
    file.Close();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(folder / "data" / "ZAstro1.txt"), link.filename().string() + "$\r\n");
    EXPECT_EQ(EntryCount(folder / "data"), 1);
    EXPECT_EQ(EntryCount(folder / "links"), 1);
  }
}

TEST(DataFile, TheNewFileKeepsThePermissionsButNotTheSpecialBits) {
  TempFolder folder;
  const auto path = folder / "ZAstro1.txt";
  const auto modeOf = [&path] {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask keeps the set-user, set-group and sticky bits as well, so one carried over to the
    // new file would show.
    return info.st_mode & 07777;
  };
  const auto write = [&path] {
    DataFile file = DataFile::Create(path);
    file.WriteLine("; INITS$");
    file.Close();
  };
  WriteFile(path, "earlier\r\n");
  // For example 04755 must come out as 0755 and 02640 as 0640. The last mode, 0400, forbids its
  // owner to write, yet the file is replaced: a rename needs write permission on the folder, not
  // on the file.
  for (const mode_t earlier : {04755, 02640, 01604, 0400}) {
    ASSERT_EQ(::chmod(path.c_str(), earlier), 0);
    write();
    EXPECT_EQ(modeOf(), earlier & 0777) << std::oct << earlier;
  }
  // A new file: 0666 less the umask.
  for (const mode_t mask : {022, 077, 0}) {
    std::filesystem::remove(path);
    // The umask belongs to the whole process, so it is put back right after the write. It covers
    // Create and Close alike; 022 gives 0644, 077 gives 0600 and 0 gives 0666.
    const mode_t before = ::umask(mask);
    write();
    ::umask(before);
    EXPECT_EQ(modeOf(), 0666 & ~mask) << std::oct << mask;
  }
}

TEST(DataFile, NamesUpToTheSystemsLimitWork) {
  TempFolder folder;
  // A temporary name of the form used further down adds 15 characters: a leading dot, ".tavren-"
  // and six more. For 249 that makes 264, past the usual limit of 255, so a long name cannot
  // simply be extended that way.
  for (const std::size_t length : {249, 254, 255}) {
    const auto path = folder / std::string(length, 'z');
    WriteFile(path, "earlier\r\n");
    DataFile file = DataFile::Create(path);
    file.WriteLine("; INITS$");
    file.Close();
    EXPECT_EQ(ReadFile(path), "; INITS$\r\n") << length;
    std::filesystem::remove(path);
    EXPECT_EQ(EntryCount(folder.Path()), 0) << length;
  }
}

TEST(DataFile, AReadOnlyFolderIsRefusedBeforeTheRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder all the same";
  TempFolder folder;
  std::filesystem::create_directory(folder / "locked");
  WriteFile(folder / "locked" / "ZAstro1.txt", "earlier\r\n");
  ::chmod((folder / "locked").c_str(), 0555);
  // Refusal calls Create alone, so the folder's permissions have to be tried there and not first
  // at Close, after all the blocks have been computed.
  EXPECT_EQ(Refusal(folder / "locked" / "ZAstro1.txt"),
            "cannot write " + (folder / "locked" / "ZAstro1.txt").string() + ": the folder " +
                (folder / "locked").string() + " cannot be written (Permission denied)");
  ::chmod((folder / "locked").c_str(), 0755);
  EXPECT_EQ(ReadFile(folder / "locked" / "ZAstro1.txt"), "earlier\r\n");
  EXPECT_EQ(EntryCount(folder / "locked"), 1);
}

TEST(DataFile, CloseLooksAgainAtWhatIsThere) {
  TempFolder folder;
  const auto path = folder / "ZAstro1.txt";
  DataFile file = DataFile::Create(path);
  file.WriteLine("; INITS$");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);  // made while the run computed
  // Create accepted the path because nothing was there. A rename would silently put the file in
  // the FIFO's place, so Close has to check the kind again before it replaces anything.
  EXPECT_THROW(file.Close(), std::runtime_error);
  EXPECT_EQ(KindAt(path), S_IFIFO);
  EXPECT_EQ(EntryCount(folder.Path()), 1);
}

// A child process writes a long Moon block and is killed at random moments: the
// earlier file is there as it was or the new one whole, and nothing else.
TEST(DataFile, ARunKilledAtAnyMomentLeavesTheEarlierFileAndNothingElse) {
  GenerationSettings settings;
  // The end lies 32767 days after the start: 89 years with 22 leap days, then 260 days. That is
  // the largest number the file holds, so the run is long enough to be hit in the middle.
  settings.StartDate = std::chrono::year{1910} / 4 / 15;
  settings.EndDate = std::chrono::year{1999} / 12 / 31;
  DataFile whole = DataFile::InMemory();
  const auto began = std::chrono::steady_clock::now();
  // Gives the exact bytes a finished child must leave, and the time from which the kill moments
  // are drawn.
  WriteMoonBlock(whole, settings, true);
  // Moments from the start to a little past the end of a run like this one.
  const auto runLength = std::chrono::duration_cast<std::chrono::microseconds>(
      (std::chrono::steady_clock::now() - began) * 1.2);

  TempFolder folder;
  const auto path = folder / "ZAstro1.txt";
  const unsigned seed = testing::TestSeed();
  // A failure reports the seed, so that the same delays can be drawn again.
  SCOPED_TRACE(testing::SeedTrace(seed));
  std::mt19937 random(seed);
  for (const int signal : {SIGKILL, SIGTERM, SIGINT, SIGKILL, SIGTERM, SIGKILL}) {
    WriteFile(path, "earlier\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never back into the rest of the suite.
      try {
        DataFile file = DataFile::Create(path);
        WriteMoonBlock(file, settings, true);
        file.Close();
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    // The added 1 lets the full length be drawn and keeps the divisor from being zero.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (runLength.count() + 1)));
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child may finish before the signal arrives; it then stays unreaped until waitpid, so the
    // signal cannot reach another process. Exit status 2, an exception in the child, fails here.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "signal " << signal << ": status " << status;
    const std::string now = ReadFile(path);
    EXPECT_TRUE(now == "earlier\r\n" || now == whole.Contents())
        << "signal " << signal << ": " << now.size() << " bytes";
    EXPECT_EQ(EntryCount(folder.Path()), 1) << "signal " << signal;
  }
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
  // The two entries are the plain file and the folder made above, so the missing folder was not
  // created on the way.
  EXPECT_EQ(EntryCount(folder.Path()), 2);
}

TEST(DataFile, TheSystemsDeviceFolderIsRefused) {
  struct stat devices {
  }, root{};
  // If either stat fails, the device numbers are not compared. Equal numbers mean that /dev is an
  // ordinary folder on the root file system, where this refusal is not expected.
  if (::stat("/dev", &devices) != 0 || ::stat("/", &root) != 0 || devices.st_dev == root.st_dev) {
    GTEST_SKIP() << "/dev is no file system of its own here";
  }
  EXPECT_EQ(Refusal("/dev/tavren-test.png"),
            "cannot write /dev/tavren-test.png: the folder /dev is where the system keeps its "
            "devices");
  EXPECT_FALSE(std::filesystem::exists("/dev/tavren-test.png"));
}

// Where the file system offers no file without a name, the temporary file is
// named from the start: the earlier file's mode is kept, and a write killed at
// any moment leaves the earlier file or the new one and at most its own
// leftover, named with the marker, which a later write removes.
TEST(FileWriter, TheNamedTemporaryWayLeavesWholeFilesAndOnlyItsOwnLeftover) {
  TempFolder folder;
  const auto path = folder / "ZAstro1.txt";
  const Descriptor listing(::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(listing);
  const auto write = [&](std::string_view bytes) {
    // Named forces this way even where the file system could do without a name, so the test does
    // not depend on where the temporary folder lies.
    detail::ReplaceFileIn(listing.Get(), "ZAstro1.txt", bytes, path, detail::TemporaryFile::Named);
  };
  WriteFile(path, "earlier\r\n");
  ::chmod(path.c_str(), 0640);
  write("new\r\n");
  EXPECT_EQ(ReadFile(path), "new\r\n");
  EXPECT_EQ(testing::ModeOf(path), 0640u);
  EXPECT_EQ(EntryCount(folder.Path()), 1);

  // 16 MiB make the write last long enough for a random kill to land inside it.
  const std::string large(16 << 20, 'x');
  const auto began = std::chrono::steady_clock::now();
  write(large);
  const auto writeLength = std::chrono::duration_cast<std::chrono::microseconds>(
      (std::chrono::steady_clock::now() - began) * 1.2);
  const unsigned seed = testing::TestSeed();
  SCOPED_TRACE(testing::SeedTrace(seed));
  std::mt19937 random(seed);
  const std::regex leftover(R"(\.ZAstro1\.txt\.tavren-[A-Za-z0-9]{6})");
  for (int round = 0; round < 6; ++round) {
    WriteFile(path, "earlier\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {  // never back into the rest of the suite
        write(large);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (writeLength.count() + 1)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string now = ReadFile(path);
    EXPECT_TRUE(now == "earlier\r\n" || now == large) << "round " << round;
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path() == path) continue;
      left.push_back(entry.path());
      EXPECT_TRUE(std::regex_match(entry.path().filename().string(), leftover))
          << "round " << round << ": " << entry.path();
      // A fresh leftover might belong to a write still going on and is spared. Set back by a
      // minute, it counts as abandoned, and the next write below must remove it.
      const timeval old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
      ::lutimes(entry.path().c_str(), old);  // no write going on any more
    }
    // Each round starts from a folder the previous one left clean, so a single killed write can
    // account for one leftover at most, or none if it was killed after the rename.
    EXPECT_LE(left.size(), 1u) << "round " << round;
    write("next\r\n");
    EXPECT_EQ(EntryCount(folder.Path()), 1) << "round " << round;
  }
}

// What a write killed between link and rename leaves is removed by the next
// write to the same name in that folder, and nothing that might be anything else.
TEST(FileWriter, RemovesItsOwnLeftoversAndNothingElse) {
  TempFolder folder;
  const auto path = folder / "ZAstro1.txt";
  const auto backdate = [](const std::filesystem::path& file) {
    // lutimes sets the times of a link itself and does not follow it, so the symbolic link below
    // is old too and only its kind can save it.
    const timeval old[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ::lutimes(file.c_str(), old);
  };
  struct Case {
    std::string name;
    bool removed;
    std::function<void(const std::filesystem::path&)> make;
  };
  std::vector<int> open;
  const auto plain = [&](const std::filesystem::path& file) {
    WriteFile(file, "partial");
    backdate(file);
  };
  // The first case meets all the conditions for removal. Each later one breaks a single condition,
  // such as age, being open, a second hard link, kind or name, so a condition that is no longer
  // checked shows up under its own case.
  std::vector<Case> cases = {
      {".ZAstro1.txt.tavren-Ab3xZ9", true, plain},
      {".ZAstro1.txt.tavren-Cd4yW8", false, [](const auto& file) { WriteFile(file, "just made"); }},
      {".ZAstro1.txt.tavren-Ef5vU7", false,
       [&](const auto& file) {
         plain(file);
         // The descriptor stays open until after ReplaceFile has run; closing it here would make
         // this an ordinary leftover.
         open.push_back(::open(file.c_str(), O_RDONLY));
       }},
      {".ZAstro1.txt.tavren-Gh6tS6", false,
       [&](const auto& file) {
         plain(file);
         std::filesystem::create_hard_link(file, file.parent_path() / "second name");
       }},
      {".ZAstro1.txt.tavren-Ij7rQ5", false,
       [&](const auto& file) {
         std::filesystem::create_symlink("../elsewhere", file);
         backdate(file);
       }},
      {".ZAstro1.txt.tavren-Kl8pO4", false,
       [&](const auto& file) {
         std::filesystem::create_directory(file);
         backdate(file);
       }},
      {".ZAstro1.txt.tavren-Mn9-M3", false, plain},   // not a letter or digit
      {".ZAstro1.txt.tavren-Op0nK", false, plain},    // five, not six
      {".ZAstro1.txt.tavren-Qr1lI2x", false, plain},  // seven
      {".Other.txt.tavren-St2jG1", false, plain},     // another file's
      {"ZAstro1.txt.tavren-Uv3hE0", false, plain},
      // A user's own copies, however their names look: no marker, no removal.
      {".ZAstro1.txt.backup", false, plain},
      {".ZAstro1.txt.old", false, plain},
      {".ZAstro1.txt.Ab3xZ9", false, plain},
      {".ZAstro1.txt.tavrenAb3xZ9", false, plain},
      {".ZAstro1.txt-tavren-Ab3xZ9", false, plain},
  };
  if (::geteuid() == 0) {
    cases.push_back({".ZAstro1.txt.tavren-Wx4fC9", false, [&](const auto& file) {
                       plain(file);
                       // Only root may give a file to another user, so the case of a foreign owner
                       // is added for root alone.
                       ASSERT_EQ(::lchown(file.c_str(), 65534, 65534), 0);
                       backdate(file);
                     }});
  }
  WriteFile(path, "earlier\r\n");
  for (const Case& c : cases) c.make(folder / c.name);
  // All the cases lie in the folder together, so one write has to tell them apart.
  ReplaceFile(path, "new\r\n");
  EXPECT_EQ(ReadFile(path), "new\r\n");
  for (const Case& c : cases) {
    // symlink_status looks at the entry itself. A plain exists would follow the link to
    // "../elsewhere", find nothing there and take the link for removed.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(folder / c.name)), !c.removed)
        << c.name;
  }
  for (const int fd : open) ::close(fd);
}

}  // namespace
}  // namespace tavren
