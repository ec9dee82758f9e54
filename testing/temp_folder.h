// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace tavren::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavren-test-XXXXXX").string();
    // Without a folder of its own a test would write into the working folder.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The entries of a folder, to show that no temporary file was left behind.
inline int EntryCount(const std::filesystem::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// The names in a folder, to show what a command left there.
inline std::set<std::string> EntryNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The permission bits of what is at `path`, a link itself included; 0 for nothing.
inline mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Whether a folder's mode lets its owner write: what the system answers for a
// normal user, in tests that may run as root, who may write to a folder of
// mode 0555 all the same.
inline bool ModeAllowsWriting(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto permissions = std::filesystem::status(folder, ec).permissions();
  return !ec && (permissions & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

// A TempFolder of mode 0555, as an installed program's folder is to its user.
class ReadOnlyFolder : public TempFolder {
 public:
  ReadOnlyFolder() {
    using std::filesystem::perms;
    std::filesystem::permissions(Path(), perms::owner_read | perms::owner_exec | perms::group_read |
                                             perms::group_exec | perms::others_read |
                                             perms::others_exec);
  }
  ~ReadOnlyFolder() {
    std::error_code ec;  // so that TempFolder can remove it
    std::filesystem::permissions(Path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
};

}  // namespace tavren::testing
