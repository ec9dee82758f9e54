#include "datafile/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>
#include <system_error>

#include "datafile/internal/descriptor.h"
#include "datafile/internal/ending_signals.h"
#include "datafile/internal/replace_file.h"

namespace tavren {

namespace fs = std::filesystem;

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Descriptor::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

[[noreturn]] void ThrowFileError(const fs::path& path, const std::string& what, int error) {
  throw std::runtime_error("cannot write " + path.string() + ": " + what +
                           (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

fs::path FolderOf(const fs::path& path) {
  return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

// The file a write to `path` replaces: `path` itself or, through every symbolic
// link, the file the links lead to.
fs::path Resolve(const fs::path& path) {
  constexpr int MaxLinks = 40;  // the system's own limit on a chain of links
  fs::path at = path;
  for (int links = 0;; ++links) {
    const std::string through = at == path ? "it is " : "it is a symbolic link to " + at.string();
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      const int error = errno;
      if (error != ENOENT && error != ENOTDIR) ThrowFileError(path, "it cannot be examined", error);
      if (at != path) ThrowFileError(path, through + ", which does not exist", 0);
      return at;
    }
    if (!S_ISLNK(info.st_mode)) {
      if (!S_ISREG(info.st_mode)) {
        ThrowFileError(path,
                       at == path ? through + KindOf(info.st_mode)
                                  : through + ", which is " + KindOf(info.st_mode),
                       0);
      }
      return at;
    }
    if (links == MaxLinks) ThrowFileError(path, "its symbolic links do not end", ELOOP);
    std::error_code ec;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) ThrowFileError(path, "its symbolic link cannot be read", ec.value());
    at = next.is_absolute() || at.parent_path().empty() ? next : at.parent_path() / next;
  }
}

// Whether the folder is on the file system of /dev, when that is one of its
// own: a file written there would sit among the devices, in memory.
bool AmongTheDevices(const struct stat& folder) {
  struct stat devices {
  }, root{};
  return ::stat("/dev", &devices) == 0 && ::stat("/", &root) == 0 &&
         devices.st_dev != root.st_dev && folder.st_dev == devices.st_dev;
}

// The folder that receives the file, open, after the checks a write needs.
Descriptor OpenFolder(const fs::path& folder, const fs::path& shown) {
  Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat info {};
  if (!descriptor || ::fstat(descriptor.Get(), &info) != 0) {
    ThrowFileError(shown, "the folder " + folder.string() + " does not exist", 0);
  }
  if (AmongTheDevices(info)) {
    ThrowFileError(shown,
                   "the folder " + folder.string() + " is where the system keeps its devices", 0);
  }
  if (::faccessat(descriptor.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    ThrowFileError(shown, "the folder " + folder.string() + " cannot be written", errno);
  }
  return descriptor;
}

// Temporary names beside `name`: "." NAME ".tavren-" and six letters or
// digits, with NAME cut so that the whole stays within the system's limit on a
// name. The marker keeps the cleanup off names a person gives a copy of the
// file (".ZAstro1.txt.backup" has six letters after the name too).
constexpr std::string_view TemporaryMarker = ".tavren-";
constexpr std::size_t SuffixLength = 6;

std::string TemporaryPrefix(const std::string& name) {
  const std::size_t room = NAME_MAX - 1 - TemporaryMarker.size() - SuffixLength;
  return "." + name.substr(0, room) + std::string(TemporaryMarker);
}

std::string TemporaryName(const std::string& name) {
  static constexpr char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string temporary = TemporaryPrefix(name);
  for (std::size_t i = 0; i < SuffixLength; ++i) {
    temporary += letters[random() % (sizeof letters - 1)];
  }
  return temporary;
}

bool IsTemporaryName(std::string_view entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + SuffixLength || !entry.starts_with(prefix)) return false;
  for (const char c : entry.substr(prefix.size())) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// A write has its temporary file open from its making until after the rename,
// so one that is open may belong to a write going on; one written in the last
// ten seconds is left alone as well.
constexpr std::time_t LeftoverAgeSeconds = 10;

// Removes what writes to `name` killed between link and rename left in
// `folder`. Whatever is in doubt stays: a file open anywhere (a write lease
// is granted only to the one open descriptor of a file), of another user, with
// a second name, recently changed, or not a regular file.
void RemoveLeftovers(int folder, const std::string& name) {
  const std::string prefix = TemporaryPrefix(name);
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1 ||
        now - info.st_mtime < LeftoverAgeSeconds) {
      continue;
    }
    const Descriptor file(
        ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file || ::fcntl(file.Get(), F_SETLEASE, F_WRLCK) != 0) continue;
    if (::fstat(file.Get(), &opened) == 0 && opened.st_ino == info.st_ino &&
        opened.st_dev == info.st_dev) {
      ::unlinkat(folder, entry->d_name, 0);
    }
    ::fcntl(file.Get(), F_SETLEASE, F_UNLCK);
  }
  ::closedir(entries);
}

void WriteAll(int descriptor, std::string_view bytes, const fs::path& shown) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowFileError(shown, "writing failed", errno);
    if (n == 0) ThrowFileError(shown, "writing failed", ENOSPC);
    written += static_cast<std::size_t>(n);
  }
}

// The temporary file's name in its folder, removed again unless Keep is called.
class TemporaryLink {
 public:
  explicit TemporaryLink(int folder) : folder_(folder) {}
  ~TemporaryLink() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }
  TemporaryLink(const TemporaryLink&) = delete;
  TemporaryLink& operator=(const TemporaryLink&) = delete;

  void Set(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }
  bool Empty() const { return name_.empty(); }
  void Keep() { name_.clear(); }

 private:
  int folder_;
  std::string name_;
};

}  // namespace

void CheckReplaceable(const fs::path& path) {
  const fs::path target = Resolve(path);
  OpenFolder(FolderOf(target), path);
}

void ReplaceFile(const fs::path& path, std::string_view bytes) {
  const fs::path target = Resolve(path);
  const Descriptor folder = OpenFolder(FolderOf(target), path);
  ReplaceFileIn(folder.Get(), target.filename().string(), bytes, path);
}

void ReplaceFileIn(int folder, const std::string& name, std::string_view bytes,
                   const fs::path& shown) {
  detail::ReplaceFileIn(folder, name, bytes, shown, detail::TemporaryFile::UnnamedFirst);
}

void detail::ReplaceFileIn(int folder, const std::string& name, std::string_view bytes,
                           const fs::path& shown, TemporaryFile temporaryFile) {
  struct stat earlier {};
  bool exists = false;
  if (::fstatat(folder, name.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(earlier.st_mode)) ThrowFileError(shown, "it is " + KindOf(earlier.st_mode), 0);
    exists = true;
  } else if (errno != ENOENT) {
    ThrowFileError(shown, "it cannot be examined", errno);
  }
  RemoveLeftovers(folder, name);

  // The earlier file's permissions without setuid, setgid and sticky bits;
  // a new file gets 0666 less the umask, which the kernel applies at the open.
  const mode_t mode = exists ? (earlier.st_mode & 0777) : 0666;
  const auto finish = [&](int descriptor) {
    WriteAll(descriptor, bytes, shown);
    if (exists && ::fchmod(descriptor, mode) != 0) {
      ThrowFileError(shown, "its mode cannot be set", errno);
    }
    if (::fsync(descriptor) != 0) ThrowFileError(shown, "flushing failed", errno);
  };

  // First as a file without a name, so that a write killed on the way leaves
  // nothing; where the system offers none, a named one from the start.
  Descriptor file;
  if (temporaryFile == TemporaryFile::UnnamedFirst)
    file = Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (file) finish(file.Get());
  EndingSignalsHeld held;
  TemporaryLink temporary(folder);
  if (file) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
    for (int attempt = 0; temporary.Empty(); ++attempt) {
      std::string candidate = TemporaryName(name);
      if (::linkat(AT_FDCWD, self.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary.Set(std::move(candidate));
      } else if (errno != EEXIST || attempt == 100) {
        file.Close();  // try once more with a named file
        break;
      }
    }
  }
  if (!file) {
    for (int attempt = 0; !file; ++attempt) {
      std::string candidate = TemporaryName(name);
      file = Descriptor(::openat(folder, candidate.c_str(),
                                 O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
      if (file) {
        temporary.Set(std::move(candidate));
      } else if (errno != EEXIST || attempt == 100) {
        ThrowFileError(shown, "no temporary file can be made beside it", errno);
      }
    }
    finish(file.Get());
  }
  if (::renameat(folder, temporary.Name().c_str(), folder, name.c_str()) != 0) {
    ThrowFileError(shown, "it cannot be replaced", errno);
  }
  temporary.Keep();
  held.Release();

  // The rename itself reaches the disk with the folder.
  file.Close();  // flushed already
  if (::fsync(folder) != 0 && errno != EINVAL) {
    ThrowFileError(shown, "the new file is in place, but its folder cannot be flushed", errno);
  }
}

}  // namespace tavren
