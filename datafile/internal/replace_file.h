// The data file library's whole-file writer with its temporary file chosen,
// for its own sources and tests only (not installed).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavren::detail {

// How ReplaceFileIn makes its temporary file: without a name first, as every
// write does, or named from the start, as a write must where the file system
// offers no file without a name (O_TMPFILE), so that a test can take that way.
enum class TemporaryFile { UnnamedFirst, Named };

// ReplaceFileIn (datafile/file_writer.h) by the way `temporary` says.
void ReplaceFileIn(int folder, const std::string& name, std::string_view bytes,
                   const std::filesystem::path& shown, TemporaryFile temporary);

}  // namespace tavren::detail
