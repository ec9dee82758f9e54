// The open data file of one run: written strictly from beginning to end, lines
// ended by CR LF, plain printable ASCII only.
//
// The bytes are gathered in memory and reach the disk in Close, through
// ReplaceFile (file_writer.h): a run that fails or is killed before Close
// leaves an earlier file as it was and nothing beside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavren {

class DataFile {
 public:
  // Prepares to replace `path`, or through symbolic links the file they lead
  // to, which is replaced in its own folder while the links stay. Throws
  // std::runtime_error naming the path when something other than a regular
  // file is there (a folder, a device, a FIFO, a socket), when a link leads
  // nowhere (naming where), or when the folder does not exist or cannot be
  // written. Close checks all of this once more.
  static DataFile Create(const std::filesystem::path& path);

  // A file without a destination, whose bytes stay in Contents().
  static DataFile InMemory();

  DataFile(DataFile&&) noexcept = default;
  DataFile& operator=(DataFile&&) = delete;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Writes `text`; the line goes on. Throws std::invalid_argument for a byte
  // that is not printable ASCII (0x20..0x7E), writing nothing of `text`.
  void WriteText(std::string_view text);

  // Writes `text`, then CR LF.
  void WriteLine(std::string_view text);

  // Puts everything in place of the destination as ReplaceFile does (the
  // earlier file's permission bits kept, flushed to the disk). Throws
  // std::runtime_error when that fails; the destination is then untouched.
  // Does nothing more for an in-memory file.
  void Close();

  const std::string& Contents() const { return buffer_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  DataFile() = default;

  std::filesystem::path path_;
  bool closed_ = false;
  std::string buffer_;
};

}  // namespace tavren
