#include "app/program_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "datafile/layout.h"

namespace tavren {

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
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IsSystemProgramFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = folder.lexically_normal();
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
  if (!IsInstalledProgramFolder(program) && writable(program)) return {program, std::nullopt};
  return {documents, program};
}

std::optional<ScopedProgramFolderOverride::Override>& ScopedProgramFolderOverride::Active() {
  static std::optional<Override> active;
  return active;
}

ScopedProgramFolderOverride::ScopedProgramFolderOverride(std::filesystem::path program,
                                                         FolderProbe writable)
    : previous_(std::exchange(Active(), Override{std::move(program), std::move(writable)})) {}

ScopedProgramFolderOverride::~ScopedProgramFolderOverride() { Active() = std::move(previous_); }

DataFolder DefaultDataFolder(const std::filesystem::path& documents) {
  if (const auto& active = ScopedProgramFolderOverride::Active())
    return ChooseDataFolder(active->Program, documents, active->Writable);
  return ChooseDataFolder(ProgramFolder(), documents, IsWritableFolder);
}

std::string DataFolderNote(const DataFolder& folder) {
  if (!folder.UnusedProgramFolder) return {};
  const std::filesystem::path& program = *folder.UnusedProgramFolder;
  const char* why = IsSystemProgramFolder(program)      ? " is a system folder for programs"
                    : IsInstalledProgramFolder(program) ? " is where Tavren is installed"
                                                        : " is not writable";
  return "the program's folder " + program.string() + why + ", so " + std::string(DataFileName) +
         " goes to the documents folder " + folder.Folder.string();
}

std::filesystem::path DocumentsFolderFromEnvironment() {
  // Relative paths in these variables are not valid: the folder would move
  // with the working folder.
  for (const char* name : {"XDG_DOCUMENTS_DIR", "HOME"}) {
    const char* value = std::getenv(name);
    if (value && std::filesystem::path(value).is_absolute()) return value;
  }
  return std::filesystem::current_path();
}

}  // namespace tavren
