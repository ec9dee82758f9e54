// Reading a data file's bytes from disk for the decoder and the reader, with a
// cap on its size.
#pragma once

#include <cstddef>
#include <string>

namespace tavren {

// No data file is larger: the longest Moon range the file can hold gives about
// 351 KB, and this leaves room to spare.
inline constexpr std::size_t MaxDataFileBytes = std::size_t{1} << 20;

// The bytes of the file at `path`, for DecodeDataFile. Throws
// std::runtime_error naming the path and the reason: it cannot be opened (the
// system's reason), it is a folder, it is larger than MaxDataFileBytes (told
// before it is read, or once that many bytes came from a pipe or a device), or
// a read fails or ends before the size the file had when it was opened.
std::string ReadDataFile(const std::string& path);

}  // namespace tavren
