/*
 * Loads a whole file into one string. The checks on kind and size go through the open descriptor,
 * not the path, so they concern the very file whose bytes are read even if the path is replaced
 * meanwhile. The size cap is applied twice, to the size the system reports and to the bytes that
 * came.
 */
#include "datafile/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "datafile/internal/descriptor.h"

namespace tavren {

std::string ReadDataFile(const std::string& path) {
  const auto fail = [&path](const std::string& problem) {
    throw std::runtime_error("cannot read " + path + ": " + problem);
  };
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  const int fd = file.Get();
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(std::strerror(errno));
  // Opening a folder read-only succeeds on Linux, so it is told apart here rather than by a
  // failing read.
  if (S_ISDIR(info.st_mode)) throw std::runtime_error(path + " is a folder, not a file");
  const std::string tooLarge =
      "it is larger than " + std::to_string(MaxDataFileBytes) + " bytes, which no data file is";
  const bool regular = S_ISREG(info.st_mode);
  if (regular && static_cast<std::uintmax_t>(info.st_size) > MaxDataFileBytes) fail(tooLarge);
  // One byte beyond the cap tells a stream that goes on (a pipe, a device).
  std::string bytes(MaxDataFileBytes + 1, '\0');
  std::size_t size = 0;
  // A read may deliver less than asked, so only 0 bytes or a full buffer ends the loop.
  while (size < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(std::strerror(errno));
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  if (size > MaxDataFileBytes) fail(tooLarge);
  // A regular file cut short while being read is refused; one that grew passes up to the cap.
  if (regular && size < static_cast<std::size_t>(info.st_size)) {
    fail("it ended after " + std::to_string(size) + " of its " + std::to_string(info.st_size) +
         " bytes");
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace tavren
