// The whole-file writer inside a folder already open, for the batch's one
// open output folder, and with its temporary file chosen, for the tests (not
// installed). ReplaceFile (datafile/file_writer.h) is the writer for a path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavren {

// ReplaceFile inside the folder open as `folder`, at `name`, which must be a
// plain name; no link is followed: a link at `name` is refused as anything
// else but a regular file is. `shown` is the path that messages name.
void ReplaceFileIn(int folder, const std::string& name, std::string_view bytes,
                   const std::filesystem::path& shown);

namespace detail {

// How ReplaceFileIn makes its temporary file: without a name first, as every
// write does, or named from the start, as a write must where the file system
// offers no file without a name (O_TMPFILE), so that a test can take that way.
enum class TemporaryFile { UnnamedFirst, Named };

// ReplaceFileIn by the way `temporary` says.
void ReplaceFileIn(int folder, const std::string& name, std::string_view bytes,
                   const std::filesystem::path& shown, TemporaryFile temporary);

}  // namespace detail
}  // namespace tavren
