// Reading a small file that the user or the system keeps (the desktop's
// user-dirs.dirs, the window's settings, the tz database's tables) so that
// nothing there can stop or swamp a run: the file is opened without blocking,
// taken only when it is a regular file, and read to at most a limit. A link
// to /dev/zero, a FIFO nobody writes or a file of a gigabyte is passed over
// at once, and the caller says so in one line and goes on with its fallback.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavren {

// Far more than any of these files holds (a few kilobytes each).
inline constexpr std::size_t MaxConfigFileBytes = std::size_t{64} << 10;

struct ConfigFile {
  std::optional<std::string> Text;  // the whole file; none when missing or refused
  // Why the file was passed over ("it is a FIFO, not a regular file"); empty
  // when it was read or is missing (no file, or a missing folder on the way).
  std::string Refusal;
};

// The file at `path`, at most `limit` bytes of it.
ConfigFile ReadConfigFile(const std::filesystem::path& path,
                          std::size_t limit = MaxConfigFileBytes);

// The one line a caller prints for a refused file, without the program's
// name: "ignored PATH: REFUSAL; FALLBACK".
std::string IgnoredConfigNote(const std::filesystem::path& path, std::string_view refusal,
                              std::string_view fallback);

}  // namespace tavren
