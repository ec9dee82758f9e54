// A file descriptor that closes with its owner, for the data file library's
// writing and reading and for Tavren's own programs (not installed).
#pragma once

#include <utility>

namespace tavren {

// A file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  ~Descriptor() { Close(); }

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Close() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace tavren
