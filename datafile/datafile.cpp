#include "datafile/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

// The umask is read by setting it, so only once: files made on several threads
// at a time could otherwise leave the process with the 0 set in between.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  return mask;
}

mode_t ModeForNewFile(const std::filesystem::path& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  return 0666 & ~ProcessUmask();
}

}  // namespace

DataFile DataFile::Create(const std::filesystem::path& path) {
  DataFile file;
  file.path_ = path;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) ThrowFileError(path, "it is a folder", 0);
  const std::filesystem::path folder =
      path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) {
    ThrowFileError(path, "the folder " + folder.string() + " does not exist", 0);
  }
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  file.descriptor_ = ::mkstemp(pattern.data());
  if (file.descriptor_ < 0) ThrowFileError(path, "no temporary file can be made beside it", errno);
  file.temporary_ = pattern;
  ::fchmod(file.descriptor_, ModeForNewFile(path));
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

void DataFile::Close() {
  if (closed_) return;
  if (descriptor_ >= 0) {
    std::size_t written = 0;
    while (written < buffer_.size()) {
      const ssize_t n = ::write(descriptor_, buffer_.data() + written, buffer_.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int error = errno;
        Discard();
        ThrowFileError(path_, "writing failed", error);
      }
      written += static_cast<std::size_t>(n);
    }
    if (::fsync(descriptor_) != 0 || ::close(std::exchange(descriptor_, -1)) != 0) {
      const int error = errno;
      Discard();
      ThrowFileError(path_, "flushing failed", error);
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
      const int error = errno;
      Discard();
      ThrowFileError(path_, "it cannot be replaced", error);
    }
    temporary_.clear();
  }
  closed_ = true;
}

}  // namespace tavren
