// The data file's layout as the writers and the decoder use it. The one
// description is the table of reader/tavren_reader.h, which the device reader
// follows too; here it becomes C++ constants, a table of the blocks in file
// order and the two helpers that lay out a header line and a data line.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "calendar/numbers.h"
#include "reader/tavren_reader.h"

namespace tavren {

inline constexpr std::string_view DataFileName = TAVREN_FILE_NAME;
inline constexpr char LineTerminator = '$';  // last character of every line
inline constexpr std::string_view LineEnd = "\r\n";

inline constexpr std::string_view StartHeaderLine = TAVREN_START_HEADER "$";
inline constexpr int StartLineFields = TAVREN_START_FIELDS;

inline constexpr int SunFirstRowFields = TAVREN_SUN_TIMES;    // the times of the first day
inline constexpr int SunRowFields = TAVREN_SUN_PIECE_FIELDS;  // day count and eleven changes
inline constexpr int SunMaxSegments = TAVREN_SUN_MAX_PIECES;
inline constexpr int SunFirstDayNumber =
    TAVREN_SUN_FIRST_DAY;  // 1 March 2000, the first line's day

inline constexpr std::string_view DstHeaderLine = TAVREN_DST_HEADER "$";
inline constexpr int DstRuleCount = TAVREN_DST_RULES;

// The years covered by the daylight-saving and sign blocks.
inline constexpr int FirstTableYear = TAVREN_FIRST_YEAR;
inline constexpr int LastTableYear = TAVREN_LAST_YEAR;
inline constexpr int TableYears = TAVREN_YEARS;
inline constexpr int DstRuleFields = TAVREN_DST_FIELDS;  // base, two hours, one offset a year

inline constexpr std::string_view SignsHeaderLine = TAVREN_SIGNS_HEADER "$";
inline constexpr int SignsPerYear = TAVREN_SIGNS_PER_YEAR;
inline constexpr int SignYearFields = TAVREN_SIGN_FIELDS;
inline constexpr int SignLongitudeStep = 30;  // degrees between one entry and the next

// The Moon header is this text, the encoded day count and "$".
inline constexpr std::string_view MoonHeaderPrefix = TAVREN_MOON_HEADER;
inline constexpr int MoonLineFields = TAVREN_MOON_FIELDS;

// The blocks in file order.
enum class BlockKind {
  Start = TAVREN_BLOCK_START,
  Sun = TAVREN_BLOCK_SUN,
  Dst = TAVREN_BLOCK_DST,
  Signs = TAVREN_BLOCK_SIGNS,
  Moon = TAVREN_BLOCK_MOON,
};
// A block added to the layout needs its kind here too.
static_assert(static_cast<int>(BlockKind::Moon) + 1 == TAVREN_BLOCK_KINDS);

enum class HeaderCount {
  None = TAVREN_COUNT_NONE,        // the header is its fixed text alone
  Decimal = TAVREN_COUNT_DECIMAL,  // a count in decimal digits follows
  Encoded = TAVREN_COUNT_ENCODED,  // an encoded count follows
};

struct BlockLayout {
  BlockKind Kind;
  std::string_view Name;    // for messages: "daylight-saving"
  std::string_view Tag;     // the text its header begins with: ";DST"
  std::string_view Header;  // the header's fixed text, before its count and "$"
  HeaderCount Count;
  int MinCount, MaxCount;
  int Lines;                // data lines; 0 for as many as the count says
  int FirstFields, Fields;  // numbers on the first data line and on each later one
  bool Required;            // written on every run
};

#define TAVREN_CPP_LAYOUT_(KIND, name, tag, header, count, min, max, lines, first, fields, \
                           required)                                                       \
  BlockLayout{static_cast<BlockKind>(TAVREN_BLOCK_##KIND),                                 \
              name,                                                                        \
              tag,                                                                         \
              header,                                                                      \
              static_cast<HeaderCount>(count),                                             \
              min,                                                                         \
              max,                                                                         \
              lines,                                                                       \
              first,                                                                       \
              fields,                                                                      \
              required},
inline constexpr std::array<BlockLayout, TAVREN_BLOCK_KINDS> FileLayout = {
    TAVREN_BLOCK_LAYOUT(TAVREN_CPP_LAYOUT_)};
#undef TAVREN_CPP_LAYOUT_

constexpr const BlockLayout& LayoutOf(BlockKind kind) {
  return FileLayout[static_cast<std::size_t>(kind)];
}

// The header line of a block, ended by "$" (no line end): its fixed text, then
// the count in decimal or encoded as the block's layout says (a block without
// a count ignores it). Throws std::domain_error for a count the header cannot
// hold (outside the layout's range).
std::string HeaderLine(BlockKind kind, int count = 0);

// Appends `values`, encoded one after another, and "$" (no line end).
void AppendDataLine(std::string& out, std::span<const Int16> values);

}  // namespace tavren
