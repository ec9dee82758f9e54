/*
 * Turns the bytes of a data file into a DecodedDataFile in one forward pass, stopping with a
 * DecodeError at the first fault. Reader cuts off one checked line at a time; its position and
 * line count are the state the block readers share, so they must run in file order. DecodeDataFile
 * takes the start block, then loops: HeaderKind tells which block a header opens, CheckHeaderStem
 * checks its fixed text, and the block's own reader takes the lines that belong to it. The loop
 * ends without an error only through the Moon block.
 */
#include "datafile/decode.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "datafile/encoding.h"
#include "datafile/quote.h"

namespace tavren {

namespace {

using namespace std::chrono;

// In file order; a block may only follow the blocks before it.
using Block = BlockKind;
// HeaderKind casts the indexes below this to Block, so FileLayout needs one entry for each kind,
// in the enum's order.
constexpr int BlockKinds = static_cast<int>(FileLayout.size());

std::string_view BlockName(Block b) { return LayoutOf(b).Name; }

// The fixed start of each block's header: the whole line for a block without a
// count; the others go on with their count.
std::string HeaderStem(Block b) {
  const BlockLayout& layout = LayoutOf(b);
  // With the "$" in the stem, CheckHeaderStem compares a header without a count through to its
  // end.
  return std::string(layout.Header) + (layout.Count == HeaderCount::None ? "$" : "");
}

bool HeaderHasCount(Block b) { return LayoutOf(b).Count != HeaderCount::None; }

std::string BlockOrder() {
  std::string names;
  for (const BlockLayout& b : FileLayout)
    names += (names.empty() ? "" : ", ") + std::string(b.Name);
  return names;
}

// Expects a byte outside 0x20..0x7E, as Next passes it, so one not above 0x7E must be a control
// character. A tab gives "byte 0x09", from hex[0] and hex[9].
std::string ByteProblem(unsigned char byte) {
  static constexpr char hex[] = "0123456789ABCDEF";
  const std::string name = std::string("byte 0x") + hex[byte / 16] + hex[byte % 16];
  return byte > 0x7E ? name + " is not plain ASCII"
                     : name + " is a control character, not printable ASCII";
}

std::string Count(int n, std::string_view thing) {
  return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

std::string Ordinal(int n) {
  // 11 to 13 take "th" in every hundred, so they are tested before the last digit: 12 gives
  // "12th", but 22 gives "22nd".
  const int tens = n % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : n % 10 == 1            ? "st"
                       : n % 10 == 2            ? "nd"
                       : n % 10 == 3            ? "rd"
                                                : "th";
  return std::to_string(n) + suffix;
}

// One line without its CR LF; it ends with "$".
struct Line {
  // A view into the bytes given to Reader, which must outlive the line.
  std::string_view Text;
  std::int64_t Number = 0;
  // Next returns no line without its "$", so Text has a first character here.
  bool IsHeader() const { return Text.front() == ';'; }
};

// A cursor over the whole file. Between successful calls of Next it stands at the start of a line
// or at the end of the bytes.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return position_ == bytes_.size(); }
  bool NextStartsWith(char c) const { return !AtEnd() && bytes_[position_] == c; }

  // lineNumber_ counts the lines already read, so the fault is placed at the first column of the
  // line after them. ReadMoonBlock uses this for surplus text too, which starts at that same
  // place.
  [[noreturn]] void FailAtEnd(const std::string& problem) const {
    throw DecodeError(lineNumber_ + 1, 1, problem);
  }

  // The next line, once its bytes, its line end and its "$" are sound.
  Line Next() {
    const std::int64_t number = ++lineNumber_;
    const std::size_t lf = bytes_.find('\n', position_);
    const bool ended = lf != std::string_view::npos;
    // Without a line feed the text runs to the end of the bytes, so a bad byte in an unfinished
    // last line is reported before the missing line end.
    std::string_view text = bytes_.substr(position_, (ended ? lf : bytes_.size()) - position_);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      // Only the carriage return right before the line feed passes. One at the very end of the
      // file fails below, since `ended` is false there.
      if (byte == '\r' && ended && i + 1 == text.size()) break;
      if (byte == '\r') {
        throw DecodeError(number, Column(i), "a carriage return without a line feed after it");
      }
      if (byte < 0x20 || byte > 0x7E) throw DecodeError(number, Column(i), ByteProblem(byte));
    }
    if (!ended) {
      throw DecodeError(number, Column(text.size()), "the file ends inside this line (no CR LF)");
    }
    // The offset text.size() is that of the line feed itself: "A+$" ended by a bare line feed is
    // faulted at column 4.
    if (text.empty() || text.back() != '\r') {
      throw DecodeError(number, Column(text.size()),
                        "a line feed alone ends this line; lines end with CR LF");
    }
    // The carriage return goes but the "$" stays, so later code takes one off the size to leave it
    // out.
    text.remove_suffix(1);
    position_ = lf + 1;
    if (text.empty() || text.back() != LineTerminator) {
      throw DecodeError(number, Column(text.size()), "the line does not end with \"$\"");
    }
    return {text, number};
  }

  // The next line, which must be a data line: `what` names it for messages.
  Line NextData(const std::string& what) {
    if (AtEnd()) FailAtEnd("the file ends where " + what + " should stand");
    const Line line = Next();
    if (line.IsHeader())
      throw DecodeError(line.Number, 1, "a header where " + what + " should stand");
    return line;
  }

  static std::int64_t Column(std::size_t offset) { return static_cast<std::int64_t>(offset) + 1; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  std::int64_t lineNumber_ = 0;
};

// The numbers of `line` from byte `from` to its "$". `what` names the line
// ("the start line") and `expected` is its field count.
std::vector<Int16> ReadNumbers(const Line& line, std::size_t from, int expected,
                               const std::string& what) {
  const std::string_view content = line.Text.substr(0, line.Text.size() - 1);  // without the "$"
  std::vector<Int16> numbers;
  std::size_t found = 0;
  std::size_t extraAt = 0;  // where the first number beyond `expected` starts
  // Searched once: a search for every number made a long line quadratic.
  const std::size_t dollar = std::min(content.find(LineTerminator, from), content.size());
  for (std::size_t i = from; i < content.size();) {
    if (i == dollar) {
      throw DecodeError(line.Number, Reader::Column(i), "a \"$\" before the end of the line");
    }
    try {
      // The view stops before an inner "$", so digits cut off by it are faulted for their missing
      // sign, ahead of the "$" itself.
      const EncodedNumber n = ReadEncodedNumber(content.substr(i, dollar - i));
      // Surplus numbers are still parsed and counted but not stored, so a malformed one is
      // reported ahead of the wrong count. With two expected, "A+-A-$" sets extraAt to 3 and fails
      // at column 4 with "a 3rd number".
      if (found == static_cast<std::size_t>(expected)) extraAt = i;
      if (found < static_cast<std::size_t>(expected)) numbers.push_back(n.Value);
      ++found;
      i += n.Length;
    } catch (const NumberFormatError& e) {
      // Offset() counts from the start of this number, so `i` is added to get the place in the
      // line.
      throw DecodeError(line.Number, Reader::Column(i + e.Offset()), e.what());
    }
  }
  if (found > static_cast<std::size_t>(expected)) {
    throw DecodeError(
        line.Number, Reader::Column(extraAt),
        "a " + Ordinal(expected + 1) + " number: " + what + " holds " + Count(expected, "number"));
  }
  // The column is that of the "$", where the next number would have begun.
  if (found < static_cast<std::size_t>(expected)) {
    throw DecodeError(line.Number, Reader::Column(content.size()),
                      what + " ends after " + Count(static_cast<int>(found), "number") +
                          "; it holds " + std::to_string(expected));
  }
  return numbers;
}

// Which block a header line opens: the one whose stem it shares the most of,
// at least three characters (";DS", "; I", ...).
Block HeaderKind(const Line& line) {
  Block best = Block::Start;
  std::size_t bestLength = 0;
  for (int k = 0; k < BlockKinds; ++k) {
    const std::string stem = HeaderStem(static_cast<Block>(k));
    const auto mismatch =
        std::mismatch(stem.begin(), stem.end(), line.Text.begin(), line.Text.end());
    const auto length = static_cast<std::size_t>(mismatch.first - stem.begin());
    // Strictly longer, so on a tie the earlier block in file order is kept. A damaged header still
    // finds its block this way, and CheckHeaderStem then points at the byte that differs.
    if (length > bestLength) {
      best = static_cast<Block>(k);
      bestLength = length;
    }
  }
  if (bestLength < 3) {
    std::string tags;
    for (int k = 0; k < BlockKinds; ++k) {
      tags += (k == 0 ? "" : k + 1 == BlockKinds ? " and " : ", ") + Quoted(FileLayout[k].Tag);
    }
    throw DecodeError(line.Number, 1, "an unknown block header; the blocks are " + tags);
  }
  return best;
}

// Checks the fixed part of a header and returns where its count begins.
std::size_t CheckHeaderStem(const Line& line, Block kind) {
  const std::string stem = HeaderStem(kind);
  // The comparison stops at the shorter of the two, so a header that is cut short counts as
  // differing where it ends.
  const auto mismatch = std::mismatch(stem.begin(), stem.end(), line.Text.begin(), line.Text.end());
  const auto matched = static_cast<std::size_t>(mismatch.first - stem.begin());
  const std::string should = "the " + std::string(BlockName(kind)) + " block's header reads " +
                             Quoted(stem) + (HeaderHasCount(kind) ? " and its count" : "");
  if (matched < stem.size()) {
    throw DecodeError(line.Number, Reader::Column(matched), should + "; it differs here");
  }
  // The stem already holds a "$" here, so the surplus lies between that one and the line's last.
  if (!HeaderHasCount(kind) && line.Text.size() > stem.size()) {
    throw DecodeError(line.Number, Reader::Column(stem.size()), "text after the header: " + should);
  }
  return stem.size();
}

// The sun header's count of pieces: plain decimal digits, 1..19.
int SunPieceCount(const Line& line, std::size_t from) {
  const std::string_view digits = line.Text.substr(from, line.Text.size() - 1 - from);
  if (digits.empty()) {
    throw DecodeError(line.Number, Reader::Column(from),
                      "the sun header's count of pieces (decimal digits) is missing");
  }
  int count = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c < '0' || c > '9') {
      throw DecodeError(line.Number, Reader::Column(from + i),
                        Quoted(std::string_view(&c, 1)) +
                            " is not a decimal digit of the sun header's count of pieces");
    }
    // Refuses "0" as well as "07", so a count that gets through is at least 1 and has one spelling
    // only.
    if (i == 0 && c == '0') {
      throw DecodeError(line.Number, Reader::Column(from),
                        "the sun header's count of pieces begins with \"0\"");
    }
    // The count stops growing once it is past the maximum, so a long run of digits cannot overflow
    // it, while the remaining characters are still checked. With a maximum of 19, "250" goes 2, 25
    // and stays at 25.
    if (count <= SunMaxSegments) count = count * 10 + (c - '0');
  }
  if (count > SunMaxSegments) {
    // The digits are quoted from the line, cut to eight, because `count` may have stopped growing
    // before the last of them.
    throw DecodeError(line.Number, Reader::Column(from),
                      "the sun header's count of pieces " +
                          std::string(digits.size() > 8 ? digits.substr(0, 8) : digits) +
                          (digits.size() > 8 ? "..." : "") + " is outside 1.." +
                          std::to_string(SunMaxSegments));
  }
  return count;
}

// Takes pieces + 1 lines, the first of which SegmentCount leaves out. `pieces` comes from
// SunPieceCount, so it is small enough for the cast to Int16.
SegmentTable ReadSunBlock(Reader& reader, int pieces) {
  SegmentTable table;
  table.SegmentCount = static_cast<Int16>(pieces);
  const std::vector<Int16> first = ReadNumbers(reader.NextData("the sun block's first line"), 0,
                                               SunFirstRowFields, "the sun block's first line");
  SegmentRow row{};
  // The first line has no length field: its 11 numbers go to columns 1..11, and column 0 keeps the
  // 0 from row{}.
  std::copy(first.begin(), first.end(), row.begin() + 1);
  table.Rows.push_back(row);
  for (int r = 1; r <= pieces; ++r) {
    const std::string what = "piece " + std::to_string(r) + " of the " + std::to_string(pieces) +
                             " that the sun header announces";
    const std::vector<Int16> n =
        ReadNumbers(reader.NextData(what), 0, SunRowFields, "a piece line");
    // A piece line fills all 12 columns, so nothing of the row before it remains.
    std::copy(n.begin(), n.end(), row.begin());
    table.Rows.push_back(row);
  }
  return table;
}

std::array<DstLine, DstRuleCount> ReadDstBlock(Reader& reader) {
  std::array<DstLine, DstRuleCount> rules;
  for (int r = 0; r < DstRuleCount; ++r) {
    const std::string what = "rule line " + std::to_string(r + 1) + " of the daylight-saving block";
    const std::vector<Int16> n =
        ReadNumbers(reader.NextData(what), 0, DstRuleFields, "a rule line");
    rules[r].BaseDay = n[0];
    rules[r].AtHour = n[1];
    rules[r].NewHour = n[2];
    // The copy has no bound of its own: DstRuleFields less the three numbers above must equal
    // TableYears, as 34 - 3 = 31 does.
    std::copy(n.begin() + 3, n.end(), rules[r].Offsets.begin());
  }
  return rules;
}

std::array<SignYear, TableYears> ReadSignsBlock(Reader& reader) {
  std::array<SignYear, TableYears> years;
  for (int y = 0; y < TableYears; ++y) {
    const std::string what =
        "the line of " + std::to_string(FirstTableYear + y) + " of the sign block";
    const std::vector<Int16> n =
        ReadNumbers(reader.NextData(what), 0, SignYearFields, "a sign year line");
    // The numbers stand in pairs, two for each sign: k = 0 takes n[0] and n[1], k = 11 takes n[22]
    // and n[23], the last of the 24.
    for (int k = 0; k < SignsPerYear; ++k) years[y][k] = SignMoment{n[2 * k], n[2 * k + 1]};
  }
  return years;
}

// Fills both the count and the lines of `file`. As the last block's reader it also checks that
// nothing follows.
void ReadMoonBlock(Reader& reader, const Line& header, std::size_t from, DecodedDataFile& file) {
  const std::string_view content = header.Text.substr(0, header.Text.size() - 1);
  EncodedNumber count;
  try {
    count = ReadEncodedNumber(content.substr(from));
  } catch (const NumberFormatError& e) {
    throw DecodeError(header.Number, Reader::Column(from + e.Offset()),
                      std::string("the Moon header's day count: ") + e.what());
  }
  // The count must reach right up to the "$".
  if (from + count.Length < content.size()) {
    throw DecodeError(header.Number, Reader::Column(from + count.Length),
                      "text after the Moon header's day count");
  }
  file.MoonCount = count.Value;
  const int c = count.Value;
  // A count of 0 is written both with the option off (no lines) and for a
  // one-day range (one line); a negative count has no lines.
  int lines = c > 0 ? c + 1 : 0;
  // Only a look at the next byte tells the two cases apart. A header there is not taken as the
  // Moon line, and is refused below as text after the block.
  if (c == 0 && !reader.AtEnd() && !reader.NextStartsWith(';')) lines = 1;
  file.Moon.reserve(static_cast<std::size_t>(lines));
  for (int i = 1; i <= lines; ++i) {
    const std::string what = c == 0 ? "the one Moon line of a day count of 0"
                                    : "Moon line " + std::to_string(i) + " of the " +
                                          std::to_string(lines) + " that the day count " +
                                          std::to_string(c) + " announces";
    const std::vector<Int16> n =
        ReadNumbers(reader.NextData(what), 0, MoonLineFields, "a Moon line");
    file.Moon.push_back(MoonLine{n[0], n[1]});
  }
  if (!reader.AtEnd()) {
    const std::string rule =
        c > 0 ? "which ends with the " + std::to_string(c + 1) + " lines its day count " +
                    std::to_string(c) + " announces"
        : c == 0 ? "which holds one line at most for a day count of 0"
                 : "which holds no lines for a negative day count (" + std::to_string(c) + ")";
    reader.FailAtEnd("text after the Moon block, " + rule);
  }
}

}  // namespace

DecodeError::DecodeError(std::int64_t line, std::int64_t column, const std::string& problem)
    : std::runtime_error(std::to_string(line) + ":" + std::to_string(column) + ": " + problem),
      line_(line),
      column_(column),
      problem_(problem) {}

DecodedDataFile DecodeDataFile(std::string_view bytes) {
  // Next would report an empty file as a line that was cut short, so it gets its own message
  // first.
  if (bytes.empty()) throw DecodeError(1, 1, "the file is empty");
  Reader reader(bytes);
  DecodedDataFile file;

  const Line first = reader.Next();
  // HeaderKind itself throws for an unknown header, so the message below is for a data line or the
  // header of another block.
  if (!first.IsHeader() || HeaderKind(first) != Block::Start) {
    throw DecodeError(
        first.Number, 1,
        "the file must begin with the start block's header " + Quoted(StartHeaderLine));
  }
  CheckHeaderStem(first, Block::Start);
  const std::vector<Int16> s =
      ReadNumbers(reader.NextData("the start line"), 0, StartLineFields, "the start line");
  // Filled by position: changing the order of StartLine's members would shift the values without a
  // compile error.
  file.Start = StartLine{s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10]};

  Block previous = Block::Start;
  // Tells in the message below why a data line is out of place. Each block's reader takes just the
  // lines its block should have, so one too many turns up where the next header is expected.
  std::string previousEnd = "the start block ends after its one line";
  for (;;) {
    if (reader.AtEnd()) reader.FailAtEnd("the file ends before the Moon block");
    const Line header = reader.Next();
    if (!header.IsHeader()) {
      throw DecodeError(header.Number, 1,
                        "a data line where a block header should stand (" + previousEnd + ")");
    }
    const Block kind = HeaderKind(header);
    if (kind == previous) {
      throw DecodeError(header.Number, 1, "a second " + std::string(BlockName(kind)) + " block");
    }
    // Blocks may be left out but the order cannot go back: sun then signs passes, and a
    // daylight-saving block after those is refused.
    if (kind < previous) {
      throw DecodeError(header.Number, 1,
                        "the " + std::string(BlockName(kind)) + " block comes after the " +
                            std::string(BlockName(previous)) + " block; the blocks go " +
                            BlockOrder());
    }
    // Done after the order checks, so a header in the wrong place is reported as such even when
    // its text is damaged too. Only the sun and Moon blocks use the offset.
    const std::size_t countAt = CheckHeaderStem(header, kind);
    previous = kind;
    switch (kind) {
      case Block::Start:
        break;  // refused above: the start block is always first
      case Block::Sun: {
        const int pieces = SunPieceCount(header, countAt);
        file.Sun = ReadSunBlock(reader, pieces);
        previousEnd =
            "the sun block ends after the " + Count(pieces, "piece") + " that its header announces";
        break;
      }
      case Block::Dst:
        file.Dst = ReadDstBlock(reader);
        previousEnd =
            "the daylight-saving block ends after its " + Count(DstRuleCount, "rule line");
        break;
      case Block::Signs:
        file.Signs = ReadSignsBlock(reader);
        previousEnd = "the sign block ends after its " + Count(TableYears, "year line");
        break;
      case Block::Moon:
        ReadMoonBlock(reader, header, countAt, file);
        return file;
    }
  }
}

}  // namespace tavren
