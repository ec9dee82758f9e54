/*
 * Builds single lines of the data file in memory from the layout table, leaving the line break
 * after "$" to the caller.
 */
#include "datafile/layout.h"

#include <stdexcept>

#include "datafile/encoding.h"

namespace tavren {

std::string HeaderLine(BlockKind kind, int count) {
  const BlockLayout& layout = LayoutOf(kind);
  std::string line(layout.Header);
  if (layout.Count != HeaderCount::None) {
    // Checked before the count is narrowed to Int16 for the encoded form. A block whose layout has
    // no count skips the check, so any value passes there.
    if (count < layout.MinCount || count > layout.MaxCount) {
      throw std::domain_error("the " + std::string(layout.Name) + " header's count " +
                              std::to_string(count) + " is outside " +
                              std::to_string(layout.MinCount) + ".." +
                              std::to_string(layout.MaxCount));
    }
    if (layout.Count == HeaderCount::Decimal) {
      line += std::to_string(count);
    } else {
      AppendEncoded(line, static_cast<Int16>(count));
    }
  }
  line.push_back(LineTerminator);
  return line;
}

void AppendDataLine(std::string& out, std::span<const Int16> values) {
  for (const Int16 v : values) AppendEncoded(out, v);
  out.push_back(LineTerminator);
}

}  // namespace tavren
