#include "app/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tavren {

namespace {

std::string WithReason(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

// What stands at a path that is no regular file, in a refusal's words.
std::string NotRegular(mode_t mode) {
  const char* kind = S_ISDIR(mode)    ? "a folder"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "something else";
  return std::string("it is ") + kind + ", not a regular file";
}

std::string TooLarge(std::size_t limit) {
  return "it is larger than the " + std::to_string(limit) + " bytes such a file may hold";
}

class Closing {
 public:
  explicit Closing(int fd) : fd_(fd) {}
  ~Closing() { ::close(fd_); }
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;

 private:
  int fd_;
};

}  // namespace

ConfigFile ReadConfigFile(const std::filesystem::path& path, std::size_t limit) {
  // Looked at before it is opened, as the opening of some devices does
  // something of its own; looked at again once open, in case it changed.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {std::nullopt, WithReason("it cannot be examined", errno)};
  }
  if (!S_ISREG(info.st_mode)) return {std::nullopt, NotRegular(info.st_mode)};
  if (static_cast<std::uintmax_t>(info.st_size) > limit) {
    return {std::nullopt, TooLarge(limit)};
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {std::nullopt, WithReason("it cannot be opened", errno)};
  }
  const Closing closing(fd);
  if (::fstat(fd, &info) != 0) return {std::nullopt, WithReason("it cannot be examined", errno)};
  if (!S_ISREG(info.st_mode)) return {std::nullopt, NotRegular(info.st_mode)};
  // One byte past the limit tells a file that grew since it was looked at.
  std::string text(limit + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {std::nullopt, WithReason("it cannot be read", errno)};
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  if (size > limit) return {std::nullopt, TooLarge(limit)};
  text.resize(size);
  return {std::move(text), ""};
}

std::string IgnoredConfigNote(const std::filesystem::path& path, std::string_view refusal,
                              std::string_view fallback) {
  return "ignored " + path.string() + ": " + std::string(refusal) + "; " + std::string(fallback);
}

}  // namespace tavren
