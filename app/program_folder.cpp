/*
 * Picks the folder a data file goes to: the program's own when it is neither installed nor closed
 * to the user, else the documents folder found from the environment, user-dirs.dirs or the home.
 * The decision travels as a DataFolder whose UnusedProgramFolder is set exactly when the documents
 * folder was taken; the wording and the making of the folder both start from that. The one shared
 * state is the override behind Active(), which DefaultDataFolder consults before it asks the
 * system.
 */
#include "app/program_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/config_file.h"
#include "datafile/layout.h"

namespace tavren {

// /proc/self/exe is a link to the running file, so the answer depends neither on argv[0] nor on
// the working folder. The error_code form makes a missing /proc an empty answer instead of an
// exception.
std::optional<std::filesystem::path> FoundProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return std::nullopt;
  return program.parent_path();
}

std::filesystem::path ProgramFolder() {
  if (auto folder = FoundProgramFolder()) return *std::move(folder);
  return std::filesystem::current_path();
}

bool IsWritableFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  // Making a file in a folder needs both write and search permission. AT_EACCESS asks for the
  // effective user, where the plain call would test the real one.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IsSystemProgramFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // Links are followed first, so that a /bin which is a link to /usr/bin, or a user's own link
  // into it, compares equal; the weak form accepts a path whose end does not exist.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = folder.lexically_normal();
  // A trailing slash leaves an empty last name: "/usr/bin/" becomes "/usr/bin" and can match. The
  // root has no relative part and is left alone.
  if (canonical.has_relative_path() && !canonical.has_filename())
    canonical = canonical.parent_path();
  for (const char* system : {"/bin", "/sbin", "/usr/bin", "/usr/sbin", "/usr/games",
                             "/usr/local/bin", "/usr/local/sbin", "/usr/local/games"})
    if (canonical == system) return true;
  return false;
}

bool IsInstalledProgramFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  return IsSystemProgramFolder(folder) ||
         std::filesystem::exists(
             folder / ".." / "share" / "bash-completion" / "completions" / "tavren-cli", ec);
}

DataFolder ChooseDataFolder(const std::filesystem::path& program,
                            const std::filesystem::path& documents, const FolderProbe& writable) {
  // The installed test comes first, so a probe that says yes, as it may for root, cannot send data
  // there.
  if (!IsInstalledProgramFolder(program) && writable(program)) return {program, std::nullopt};
  return {documents, program};
}

std::optional<ScopedProgramFolderOverride::Override>& ScopedProgramFolderOverride::Active() {
  static std::optional<Override> active;
  return active;
}

// The override it replaces is kept in previous_ and put back by the destructor, so overrides nest
// when they end in the reverse order of their making.
ScopedProgramFolderOverride::ScopedProgramFolderOverride(std::filesystem::path program,
                                                         FolderProbe writable)
    : previous_(std::exchange(Active(), Override{std::move(program), std::move(writable)})) {}

ScopedProgramFolderOverride::~ScopedProgramFolderOverride() { Active() = std::move(previous_); }

DataFolder DefaultDataFolder(const std::filesystem::path& documents) {
  if (const auto& active = ScopedProgramFolderOverride::Active())
    return ChooseDataFolder(active->Program, documents, active->Writable);
  return ChooseDataFolder(ProgramFolder(), documents, IsWritableFolder);
}

std::optional<Text> DataFolderWords(const DataFolder& folder) {
  if (!folder.UnusedProgramFolder) return std::nullopt;
  const std::filesystem::path& program = *folder.UnusedProgramFolder;
  const std::vector<TextArgument> arguments = {program.string(), std::string(DataFileName),
                                               folder.Folder.string()};
  // System folders are tested before installed ones because the second test is true for them as
  // well; what ChooseDataFolder passed over for neither reason was refused by the probe.
  if (IsSystemProgramFolder(program)) {
    return Say(TAVREN_TEXT("Run",
                           "the program's folder %1 is a system folder for programs, so %2 goes to "
                           "the documents folder %3"),
               arguments);
  }
  if (IsInstalledProgramFolder(program)) {
    return Say(
        TAVREN_TEXT("Run",
                    "the program's folder %1 is where Tavren is installed, so %2 goes to the "
                    "documents folder %3"),
        arguments);
  }
  return Say(TAVREN_TEXT("Run",
                         "the program's folder %1 is not writable, so %2 goes to the documents "
                         "folder %3"),
             arguments);
}

std::string DataFolderNote(const DataFolder& folder) {
  const std::optional<Text> words = DataFolderWords(folder);
  return words ? InEnglish(*words) : std::string();
}

namespace {

std::optional<std::filesystem::path> AbsoluteVariable(const char* name) {
  // A relative path is not valid here: the folder would move with the working folder.
  const char* value = std::getenv(name);
  if (value && std::filesystem::path(value).is_absolute()) return std::filesystem::path(value);
  return std::nullopt;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteVariable("HOME")) return *home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with a null result when the account has no entry, hence the check of
  // found. pw_dir points into buffer, and the returned path copies it before buffer goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && std::filesystem::path(found->pw_dir).is_absolute())
    return found->pw_dir;
  return std::filesystem::current_path();
}

// The line XDG_DOCUMENTS_DIR="$HOME/Docs" or ="/srv/docs" of user-dirs.dirs;
// the file is shell, so the last assignment holds. A file that is no regular
// file or too large, or a value too long for a path, is passed over with a note.
struct UserDirsDocuments {
  std::optional<std::filesystem::path> Folder;
  std::string Problem;  // why the file or a line of it was passed over
};

UserDirsDocuments DocumentsOfUserDirs(const std::filesystem::path& home,
                                      const std::filesystem::path& userDirs) {
  const ConfigFile file = ReadConfigFile(userDirs);
  if (!file.Text) return {std::nullopt, file.Refusal};
  std::istringstream in(*file.Text);
  UserDirsDocuments found;
  // The opening quote is part of the key, so an unquoted value or a line starting with # does not
  // match.
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const std::size_t end = line.find('"', start + key.size());
    if (end == std::string::npos) continue;
    std::string value = line.substr(start + key.size(), end - start - key.size());
    // PATH_MAX counts the ending null, so a value of that length is already too long. A folder
    // found on an earlier line stays.
    if (value.size() >= PATH_MAX) {
      found.Problem = "the XDG_DOCUMENTS_DIR of line " + std::to_string(number) + " is " +
                      std::to_string(value.size()) + " bytes, more than a path may hold";
      continue;
    }
    if (value.starts_with("$HOME")) {
      // "$HOME/Docs" loses its first five characters and then its slashes, giving "Docs"; a slash
      // left in front would make the / operator drop home and yield "/Docs".
      value.erase(0, 5);
      if (!value.empty() && value.front() != '/') continue;  // $HOMEX is another variable
      while (value.starts_with("/")) value.erase(0, 1);
      found.Folder = value.empty() ? home : home / value;
    } else if (value.starts_with("/")) {
      found.Folder = value;
    }
  }
  return found;
}

}  // namespace

DocumentsFolder UserDocumentsFolder() {
  if (auto documents = AbsoluteVariable("XDG_DOCUMENTS_DIR")) return {*documents, ""};
  const std::filesystem::path home = HomeFolder();
  const std::filesystem::path userDirs =
      AbsoluteVariable("XDG_CONFIG_HOME").value_or(home / ".config") / "user-dirs.dirs";
  UserDirsDocuments read = DocumentsOfUserDirs(home, userDirs);
  DocumentsFolder documents{read.Folder.value_or(home / "Documents"), ""};
  if (!read.Problem.empty()) {
    documents.Note = IgnoredConfigNote(userDirs, read.Problem,
                                       "the documents folder is " + documents.Folder.string());
  }
  return documents;
}

std::string DataFolderHelp(std::string_view lead) {
  const std::string text =
      std::string(lead) +
      " beside the program while it runs from its build or unpacked folder; when the user may "
      "not write there, or Tavren is installed there (as in /usr/bin, or the bin of a "
      "cmake --install prefix), in the user's documents folder: $XDG_DOCUMENTS_DIR, else the "
      "one ~/.config/user-dirs.dirs names (as xdg-user-dir DOCUMENTS reads it), else "
      "~/Documents, made when missing.";
  constexpr std::size_t Columns = 79;
  std::string wrapped, line;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find(' ', from), text.size());
    const std::string_view word = std::string_view(text).substr(from, end - from);
    // The 1 is the space that would join the word to the line. A word longer than the limit gets a
    // line to itself, unbroken.
    if (!line.empty() && line.size() + 1 + word.size() > Columns) {
      wrapped += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    from = end + 1;
  }
  return wrapped + line + "\n";
}

void MakeDocumentsFolder(const DataFolder& folder) {
  if (!folder.UnusedProgramFolder) return;
  std::error_code ec;
  // A folder that exists already is no error here, so the call can be repeated.
  std::filesystem::create_directories(folder.Folder, ec);
  if (ec) {
    throw std::runtime_error("cannot make the documents folder " + folder.Folder.string() + ": " +
                             ec.message());
  }
}

}  // namespace tavren
