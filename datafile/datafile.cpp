/*
 * Collects text in memory and hands it over as a whole on Close. An empty path marks a file kept
 * only in memory.
 */
#include "datafile/datafile.h"

#include <cstdio>
#include <stdexcept>

#include "datafile/file_writer.h"

namespace tavren {

DataFile DataFile::Create(const std::filesystem::path& path) {
  CheckReplaceable(path);
  DataFile file;
  file.path_ = path;
  return file;
}

DataFile DataFile::InMemory() { return DataFile(); }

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
  // Appended only after the whole text has passed, so a refused text leaves the buffer unchanged.
  buffer_.append(text);
}

void DataFile::WriteLine(std::string_view text) {
  WriteText(text);
  // Added directly, because WriteText would refuse the two control characters.
  buffer_.append("\r\n");
}

void DataFile::Close() {
  if (closed_) return;
  if (!path_.empty()) ReplaceFile(path_, buffer_);
  // Set last, so an exception from the replacement leaves the file open for another Close.
  closed_ = true;
}

}  // namespace tavren
