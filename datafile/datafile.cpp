#include "datafile/datafile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace tavren {

namespace {

[[noreturn]] void ThrowFileError(const std::filesystem::path& path, const std::string& what,
                                 int error) {
  throw std::runtime_error("cannot write " + path.string() + ": " + what +
                           (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

// The file a write to `path` replaces: `path` itself or, through every symbolic
// link, the file the links lead to. Only a regular file or nothing may be there,
// in a folder that can be written.
struct Target {
  std::filesystem::path Path;
  bool Exists = false;
  mode_t Mode = 0;
};

Target Resolve(const std::filesystem::path& path) {
  constexpr int MaxLinks = 40;  // the system's own limit on a chain of links
  std::filesystem::path at = path;
  Target target;
  for (int links = 0;; ++links) {
    const std::string through = at == path ? "it is " : "it is a symbolic link to " + at.string();
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      const int error = errno;
      if (error != ENOENT && error != ENOTDIR) ThrowFileError(path, "it cannot be examined", error);
      if (at != path) ThrowFileError(path, through + ", which does not exist", 0);
      target.Path = at;
      break;
    }
    if (!S_ISLNK(info.st_mode)) {
      if (!S_ISREG(info.st_mode)) {
        ThrowFileError(path,
                       at == path ? through + KindOf(info.st_mode)
                                  : through + ", which is " + KindOf(info.st_mode),
                       0);
      }
      target = {at, true, info.st_mode};
      break;
    }
    if (links == MaxLinks) ThrowFileError(path, "its symbolic links do not end", ELOOP);
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) ThrowFileError(path, "its symbolic link cannot be read", ec.value());
    at = next.is_absolute() || at.parent_path().empty() ? next : at.parent_path() / next;
  }
  const std::filesystem::path folder = FolderOf(target.Path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    ThrowFileError(path, "the folder " + folder.string() + " does not exist", 0);
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    ThrowFileError(path, "the folder " + folder.string() + " cannot be written", errno);
  }
  return target;
}

// A name for the temporary file beside `target`, within the system's limit on
// a name's length even when the target's own name is at that limit.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
  static constexpr char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) suffix += letters[random() % (sizeof letters - 1)];
  const std::string name = target.filename().string();
  const std::size_t room = NAME_MAX - 1 - suffix.size();
  return FolderOf(target) / ("." + name.substr(0, room) + suffix);
}

// Holds back the signals that end a program by default while a temporary file
// has a name, so that they end it only once the name is gone again. SIGKILL
// cannot be held back; the named moment is kept short for it.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    sigset_t held;
    sigemptyset(&held);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, s);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

DataFile DataFile::Create(const std::filesystem::path& path) {
  Resolve(path);
  DataFile file;
  file.path_ = path;
  return file;
}

DataFile DataFile::InMemory() { return DataFile(); }

DataFile::DataFile(DataFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      closed_(std::exchange(other.closed_, true)),
      buffer_(std::move(other.buffer_)) {
  other.temporary_.clear();
}

DataFile::~DataFile() {
  if (!closed_) Discard();
}

void DataFile::Discard() noexcept {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void DataFile::WriteText(std::string_view text) {
  if (closed_) throw std::logic_error("DataFile: written after Close");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte > 0x7E) {
      char shown[8];
      std::snprintf(shown, sizeof shown, "0x%02X", byte);
      throw std::invalid_argument(std::string("DataFile: byte ") + shown + " at position " +
                                  std::to_string(i) + " of a text is not printable ASCII");
    }
  }
  buffer_.append(text);
}

void DataFile::WriteLine(std::string_view text) {
  WriteText(text);
  buffer_.append("\r\n");
}

void DataFile::Fail(const std::string& what, int error) {
  Discard();
  ThrowFileError(path_, what, error);
}

void DataFile::WriteOut(bool keepMode, mode_t mode) {
  std::size_t written = 0;
  while (written < buffer_.size()) {
    const ssize_t n = ::write(descriptor_, buffer_.data() + written, buffer_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("writing failed", errno);
    if (n == 0) Fail("writing failed", ENOSPC);
    written += static_cast<std::size_t>(n);
  }
  if (keepMode && ::fchmod(descriptor_, mode) != 0) Fail("its mode cannot be set", errno);
  if (::fsync(descriptor_) != 0) Fail("flushing failed", errno);
}

void DataFile::Close() {
  if (closed_) return;
  if (path_.empty()) {
    closed_ = true;
    return;
  }
  // The earlier file's permissions without setuid, setgid and sticky bits;
  // a new file gets 0666 less the umask, which the kernel applies at the open.
  const Target target = Resolve(path_);
  const mode_t mode = target.Exists ? (target.Mode & 0777) : 0666;
  const std::filesystem::path folder = FolderOf(target.Path);

  // First as a file without a name, so that a run killed while it writes
  // leaves nothing; where the system offers none, a named one from the start.
  descriptor_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (descriptor_ >= 0) WriteOut(target.Exists, mode);
  SignalsHeldBack held;
  if (descriptor_ >= 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    for (int attempt = 0; temporary_.empty(); ++attempt) {
      const std::filesystem::path name = TemporaryName(target.Path);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporary_ = name;
      } else if (errno != EEXIST || attempt == 100) {
        ::close(std::exchange(descriptor_, -1));  // try once more with a named file
        break;
      }
    }
  }
  if (descriptor_ < 0) {
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
      const std::filesystem::path name = TemporaryName(target.Path);
      descriptor_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
      if (descriptor_ >= 0) {
        temporary_ = name;
      } else if (errno != EEXIST || attempt == 100) {
        Fail("no temporary file can be made beside it", errno);
      }
    }
    WriteOut(target.Exists, mode);
  }
  if (::close(std::exchange(descriptor_, -1)) != 0) Fail("flushing failed", errno);
  if (::rename(temporary_.c_str(), target.Path.c_str()) != 0) {
    Fail("it cannot be replaced", errno);
  }
  temporary_.clear();
  closed_ = true;

  // The rename itself reaches the disk with the folder.
  const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool flushed = folderDescriptor >= 0 && (::fsync(folderDescriptor) == 0 || errno == EINVAL);
  const int error = errno;
  if (folderDescriptor >= 0) ::close(folderDescriptor);
  if (!flushed) {
    ThrowFileError(path_, "the new file is in place, but its folder cannot be flushed", error);
  }
}

}  // namespace tavren
