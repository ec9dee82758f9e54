// Where the data file goes when the user names no path. The window and the
// command line decide it here, through DefaultDataFolder and the one
// UserDocumentsFolder, so that they send the same user's file to the same
// folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/text.h"

namespace tavren {

// The folder that holds the running program (not the working folder); the
// working folder only when the system cannot name the program's file.
std::filesystem::path ProgramFolder();

// The folder that holds the running program, or nothing when the system
// cannot name the program's file: for what must lie beside the program.
std::optional<std::filesystem::path> FoundProgramFolder();

// Whether the user may create files in `folder`.
using FolderProbe = std::function<bool(const std::filesystem::path&)>;

// The system's answer for the effective user: an existing folder that may be
// written and entered. Root may write almost anywhere, a folder of mode 0555
// included.
bool IsWritableFolder(const std::filesystem::path& folder);

// The system's own folders for programs (/usr/bin, /usr/local/bin and the
// like), where a package manager owns every file: data never goes there, not
// even for root, who may write to them.
bool IsSystemProgramFolder(const std::filesystem::path& folder);

// The programs' folder of an installed Tavren, wherever its prefix (the
// package's /usr, or `cmake --install --prefix ~/.local`): a system folder for
// programs, or one whose ../share holds the command line's completion, which
// only an install puts there. A build or unpacked folder is none.
bool IsInstalledProgramFolder(const std::filesystem::path& folder);

struct DataFolder {
  std::filesystem::path Folder;
  // The program's folder when the file may not go there (the user may not
  // write there, or Tavren is installed there), and Folder is the documents
  // folder instead.
  std::optional<std::filesystem::path> UnusedProgramFolder;
};

// `program` while `writable` says the user may write there (a build or an
// unpacked folder) and it is not an installed program's folder, otherwise
// `documents` (an installed program in /usr/bin).
DataFolder ChooseDataFolder(const std::filesystem::path& program,
                            const std::filesystem::path& documents, const FolderProbe& writable);

// ChooseDataFolder for ProgramFolder() and IsWritableFolder, or for the
// folder and probe of an active ScopedProgramFolderOverride.
DataFolder DefaultDataFolder(const std::filesystem::path& documents);

// Says why the file went to the documents folder: "the program's folder
// /opt/tavren is not writable, so ZAstro1.txt goes to the documents folder
// /home/ana" (or "is a system folder for programs", "is where Tavren is
// installed"). Empty when it went to the program's folder.
std::string DataFolderNote(const DataFolder& folder);
// The same in words of any language; none when it went to the program's folder.
std::optional<Text> DataFolderWords(const DataFolder& folder);

// The user's documents folder as the desktop defines it: $XDG_DOCUMENTS_DIR
// when it is an absolute path, else XDG_DOCUMENTS_DIR of user-dirs.dirs in
// $XDG_CONFIG_HOME (else ~/.config), read as xdg-user-dir reads it, else
// ~/Documents. The home is $HOME, else the account's; without either, the
// working folder stands for it. The folder may not exist yet. user-dirs.dirs
// is read as ReadConfigFile reads (a regular file of at most 64 KiB); a file
// passed over, or a value longer than a path, leaves a note.
struct DocumentsFolder {
  std::filesystem::path Folder;
  // "ignored ~/.config/user-dirs.dirs: it is a FIFO, not a regular file; the
  // documents folder is ~/Documents" (the paths in full), or empty.
  std::string Note;
};
DocumentsFolder UserDocumentsFolder();

// Where the file goes without a path, for the help of the window and of
// generate (and so their man pages): `lead` ("The window writes ZAstro1.txt")
// and "beside the program ... else ~/Documents, made when missing.", wrapped
// to lines of at most 79 columns, each ended by a newline.
std::string DataFolderHelp(std::string_view lead);

// Makes `folder.Folder` when it is the documents folder and is missing, as
// the user may never have opened it. Throws std::runtime_error when it cannot.
void MakeDocumentsFolder(const DataFolder& folder);

// While alive, DefaultDataFolder takes `program` for the program's folder and
// asks `writable` about it, so that a test can stand for an installed program
// (root may write to a folder of mode 0555). A plain global: not for threads.
class ScopedProgramFolderOverride {
 public:
  ScopedProgramFolderOverride(std::filesystem::path program, FolderProbe writable);
  ~ScopedProgramFolderOverride();
  ScopedProgramFolderOverride(const ScopedProgramFolderOverride&) = delete;
  ScopedProgramFolderOverride& operator=(const ScopedProgramFolderOverride&) = delete;

 private:
  struct Override {
    std::filesystem::path Program;
    FolderProbe Writable;
  };
  static std::optional<Override>& Active();
  std::optional<Override> previous_;

  friend DataFolder DefaultDataFolder(const std::filesystem::path& documents);
};

}  // namespace tavren
