/*
 * Checks where ZAstro1.txt goes: the program's folder while that will do, otherwise the documents
 * folder. The first tests hand ChooseDataFolder its paths and a writability predicate, so
 * permissions on the real disk don't decide the result; the later ones run the write probe, the
 * search for the documents folder and its creation against temporary folders and a changed
 * environment. A passed-over program folder is kept beside the chosen one, and its presence goes
 * with a note for the user and with creating the documents folder. Environment changes and the
 * program folder override are scoped objects, so they must be alive when the function under test
 * is called.
 */
#include "app/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using testing::ReadOnlyFolder;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::WriteFile;

TEST(DataFolder, TheProgramsFolderWhileTheUserMayWriteThere) {
  const std::filesystem::path program = "/opt/tavren/bin", documents = "/home/ana/Documents";
  const DataFolder unpacked =
      ChooseDataFolder(program, documents, [](const std::filesystem::path&) { return true; });
  EXPECT_EQ(unpacked.Folder, program);
  EXPECT_FALSE(unpacked.UnusedProgramFolder);
  EXPECT_EQ(DataFolderNote(unpacked), "");

  // Starts empty, so finding the program's folder in it afterwards also proves that the predicate
  // was called.
  std::filesystem::path asked;
  const DataFolder installed =
      ChooseDataFolder(program, documents, [&asked](const std::filesystem::path& folder) {
        asked = folder;
        return false;
      });
  EXPECT_EQ(asked, program);
  EXPECT_EQ(installed.Folder, documents);
  EXPECT_EQ(installed.UnusedProgramFolder, program);
  EXPECT_EQ(DataFolderNote(installed),
            "the program's folder /opt/tavren/bin is not writable, so ZAstro1.txt goes to the "
            "documents folder /home/ana/Documents");
}

// Root may write to /usr/bin, but a package manager owns what is there.
TEST(DataFolder, NeverASystemFolderForProgramsEvenWhenWritable) {
  const std::filesystem::path documents = "/root";
  const auto writable = [](const std::filesystem::path&) { return true; };
  // The spelling with a trailing slash is a case of its own: std::filesystem::path compares
  // element by element, and "/usr/bin/" has an empty last element that "/usr/bin" lacks.
  for (const char* program : {"/usr/bin", "/usr/bin/", "/usr/local/bin", "/usr/sbin", "/bin"}) {
    const DataFolder folder = ChooseDataFolder(program, documents, writable);
    EXPECT_EQ(folder.Folder, documents) << program;
    // The passed-over folder comes back as it was given, so "/usr/bin/" keeps its slash here.
    EXPECT_EQ(folder.UnusedProgramFolder, std::filesystem::path(program)) << program;
  }
  EXPECT_EQ(DataFolderNote(ChooseDataFolder("/usr/bin", documents, writable)),
            "the program's folder /usr/bin is a system folder for programs, so ZAstro1.txt goes "
            "to the documents folder /root");
  // Near misses: a folder below /usr/bin, another under /usr, and two merely called bin. The match
  // is on the whole path, neither on a prefix nor on the last name.
  for (const char* program : {"/usr/bin/tavren", "/usr/lib/tavren", "/opt/bin", "/home/ana/bin"})
    EXPECT_EQ(ChooseDataFolder(program, documents, writable).Folder, program) << program;
}

// `cmake --install --prefix ~/.local` puts the programs in a folder on PATH
// that the user owns; an unpacked folder is still the place.
TEST(DataFolder, NeverTheProgramsFolderOfAnInstallWhateverItsPrefix) {
  const TempFolder prefix;
  const std::filesystem::path bin = prefix / "bin", documents = prefix / "home";
  std::filesystem::create_directories(bin);
  const auto writable = [](const std::filesystem::path&) { return true; };
  // Asked once before anything lies under share, so the different answer below can only come from
  // what is added there.
  EXPECT_EQ(ChooseDataFolder(bin, documents, writable).Folder, bin);

  const std::filesystem::path completions = prefix / "share/bash-completion/completions";
  std::filesystem::create_directories(completions);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the choice is made.
  std::ofstream(completions / "tavren-cli") << "complete\n";
  const DataFolder installed = ChooseDataFolder(bin, documents, writable);
  EXPECT_EQ(installed.Folder, documents);
  EXPECT_EQ(DataFolderNote(installed), "the program's folder " + bin.string() +
                                           " is where Tavren is installed, so ZAstro1.txt goes "
                                           "to the documents folder " +
                                           documents.string());
}

// The probe agrees with an attempt to create a file, whoever runs the test:
// root may write to a folder of mode 0555, a normal user may not.
TEST(DataFolder, TheProbeAnswersWhatCreatingAFileWouldFind) {
  TempFolder folder;
  ReadOnlyFolder readOnly;
  std::ofstream(folder / "a file") << "x";
  struct Case {
    const char* name;
    std::filesystem::path path;
  };
  const Case cases[] = {{"a fresh folder", folder.Path()},
                        {"a folder of mode 0555", readOnly.Path()},
                        {"a missing folder", folder / "missing"},
                        {"a file", folder / "a file"}};
  for (const Case& c : cases) {
    // The expected answer is measured, not written down, because the 0555 folder depends on who
    // runs the test. A missing folder and a path below a regular file refuse even root.
    const std::filesystem::path probe = c.path / "probe";
    const bool created = std::ofstream(probe).good();
    std::error_code ec;
    // Clears the file away before IsWritableFolder looks. The error_code form is needed because in
    // some cases nothing was created, and a failure to remove must not throw.
    std::filesystem::remove(probe, ec);
    EXPECT_EQ(IsWritableFolder(c.path), created) << c.name;
  }
}

// The window and the command line both ask here, and find the folder the
// desktop's own tools (xdg-user-dir) would name.
TEST(DataFolder, TheDocumentsFolderIsTheDesktopsOwn) {
  const TempFolder home;
  const std::string h = home.Path().string();
  struct Case {
    const char* name;
    // nullopt means the variable is not set at all.
    std::optional<std::string> xdg, configHome;
    const char* userDirs;  // in the config folder; nullptr: none
    std::filesystem::path expected;
  };
  // The "$HOMEX/a" case guards against replacing $HOME as a bare prefix, which would give the
  // home's path followed by "X/a"; the line is passed over and ~/Documents stands. In the case of
  // two assignments, the indented second line still counts, so /srv/b wins over a.
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR first", "/srv/docs", std::nullopt,
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/srv/docs"},
      {"user-dirs.dirs under $HOME", std::nullopt, std::nullopt,
       "# XDG_DOCUMENTS_DIR=\"$HOME/old\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       home / "Dokumente"},
      {"a relative XDG_DOCUMENTS_DIR is not valid", "Documents", std::nullopt,
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home / "Dokumente"},
      {"the last assignment holds, an absolute one too", std::nullopt, std::nullopt,
       "XDG_DOCUMENTS_DIR=\"$HOME/a\"\n  XDG_DOCUMENTS_DIR=\"/srv/b\"\n", "/srv/b"},
      {"$HOME alone is the home", "", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home.Path()},
      {"another variable is no home", std::nullopt, std::nullopt,
       "XDG_DOCUMENTS_DIR=\"$HOMEX/a\"\n", home / "Documents"},
      {"XDG_CONFIG_HOME moves the file", std::nullopt, h + "/elsewhere",
       "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", home / "Papers"},
      {"no file: ~/Documents", std::nullopt, std::nullopt, nullptr, home / "Documents"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path config = c.configHome ? *c.configHome : h + "/.config";
    std::filesystem::remove_all(config);
    // All cases share one home. When XDG_CONFIG_HOME points elsewhere, the .config left by the
    // case before must go too, or it could answer instead.
    std::filesystem::remove_all(home / ".config");
    if (c.userDirs) {
      std::filesystem::create_directories(config);
      std::ofstream(config / "user-dirs.dirs") << c.userDirs;
    }
    const ScopedEnv env(
        {{"XDG_DOCUMENTS_DIR", c.xdg}, {"HOME", h}, {"XDG_CONFIG_HOME", c.configHome}});
    const DocumentsFolder found = UserDocumentsFolder();
    EXPECT_EQ(found.Folder, c.expected) << c.name;
    // Falling back to ~/Documents is no reason for a note, nor is skipping a relative path.
    EXPECT_EQ(found.Note, "") << c.name;
  }
  // Without $HOME the account's home stands for it.
  const ScopedEnv env({{"XDG_DOCUMENTS_DIR", std::nullopt}, {"HOME", std::nullopt}});
  // Only the form is checked, since the account's home differs from one machine to the next.
  EXPECT_TRUE(UserDocumentsFolder().Folder.is_absolute());
}

// A user-dirs.dirs that could stop or swamp the run (a link to /dev/zero, a
// FIFO nobody writes, a file of a megabyte, a path longer than any) is passed
// over at once, and the note says why and which folder stands for it.
TEST(DataFolder, AUserDirsThatIsNoSmallRegularFileIsPassedOverWithANote) {
  const TempFolder home;
  const std::filesystem::path userDirs = home / ".config" / "user-dirs.dirs";
  const std::string fallback = "; the documents folder is " + (home / "Documents").string();
  const std::string tooLarge = "it is larger than the 65536 bytes such a file may hold";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string why;
  };
  const Case cases[] = {
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", userDirs); },
       "it is a character device, not a regular file"},
      {"a FIFO nobody writes", [&] { ASSERT_EQ(::mkfifo(userDirs.c_str(), 0600), 0); },
       "it is a FIFO, not a regular file"},
      {"a line of a megabyte",
       [&] { WriteFile(userDirs, "XDG_DOCUMENTS_DIR=\"/" + std::string(1 << 20, 'a') + "\"\n"); },
       tooLarge},
      {"a path longer than any",
       [&] {
         WriteFile(userDirs, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/" +
                                 std::string(5000, 'a') + "\"\n");
       },
       "the XDG_DOCUMENTS_DIR of line 2 is 5006 bytes, more than a path may hold"},
  };
  const testing::ScopedEnv env({{"XDG_DOCUMENTS_DIR", std::nullopt},
                                {"XDG_CONFIG_HOME", std::nullopt},
                                {"HOME", home.Path().string()}});
  for (const Case& c : cases) {
    // Each case needs an empty place: mkfifo and create_symlink fail on an existing name, and
    // writing to a leftover FIFO would block. remove_all deletes the link itself, not /dev/zero.
    std::filesystem::remove_all(home / ".config");
    std::filesystem::create_directories(home / ".config");
    c.make();
    // Returning at all is part of the check, as /dev/zero has no end and a plain open of a FIFO
    // for reading waits for a writer.
    const DocumentsFolder found = UserDocumentsFolder();
    EXPECT_EQ(found.Folder, home / "Documents") << c.name;
    EXPECT_EQ(found.Note, "ignored " + userDirs.string() + ": " + c.why + fallback) << c.name;
  }
}

// The second field decides: without a passed-over program folder nothing is created, and with one
// the documents folder is made along with its missing parent "a". A regular file in the parent's
// place makes creation fail, which must reach the caller as an exception.
TEST(DataFolder, TheDocumentsFolderIsMadeWhenTheFileGoesThere) {
  const TempFolder home;
  const std::filesystem::path documents = home / "a" / "Documents";
  MakeDocumentsFolder({documents, std::nullopt});
  EXPECT_FALSE(std::filesystem::exists(documents)) << "the program's folder is never made";
  MakeDocumentsFolder({documents, "/usr/bin"});
  EXPECT_TRUE(std::filesystem::is_directory(documents));
  std::ofstream(home / "file") << "x";
  EXPECT_THROW(MakeDocumentsFolder({home / "file" / "Documents", "/usr/bin"}), std::runtime_error);
}

TEST(DataFolder, AnOverrideStandsForTheProgramsFolderUntilItEnds) {
  const std::filesystem::path documents = "/home/ana";
  {
    // Declared before the override, so it is destroyed after it and the folder exists for as long
    // as the override names it.
    ReadOnlyFolder installed;
    // The writability answer is replaced along with the folder. The expectations below are fixed,
    // so the 0555 folder must be refused for root too, where the real probe would accept it.
    const ScopedProgramFolderOverride program(installed.Path(), testing::ModeAllowsWriting);
    const DataFolder folder = DefaultDataFolder(documents);
    EXPECT_EQ(folder.Folder, documents);
    EXPECT_EQ(folder.UnusedProgramFolder, installed.Path());
  }
  // The test program's own folder again, as the system sees it.
  const DataFolder after = DefaultDataFolder(documents);
  // Where the tests were built decides this answer, so it is worked out with the real probe.
  EXPECT_EQ(after.Folder, IsWritableFolder(ProgramFolder()) ? ProgramFolder() : documents);
  EXPECT_EQ(after.UnusedProgramFolder.has_value(), after.Folder == documents);
}

}  // namespace
}  // namespace tavren
