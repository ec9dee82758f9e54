// Decoding a data file: every block's raw values, checked against the layout
// the writers follow. read_file.h reads a file's bytes, encode.h writes the
// values back, meanings.h tells what they mean as dates and times.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/daynumber.h"  // DateOfDay, the date of a day value
#include "calendar/numbers.h"
#include "datafile/layout.h"
#include "datafile/segments.h"
#include "datafile/signs_block.h"

namespace tavren {

// A fault of a file, at a 1-based line and byte column; a file that ends too
// early is faulted where the missing text would begin. what() is
// "LINE:COLUMN: problem", to be put after the file's name. Both are 64-bit, so
// a line longer than 2^31 bytes is not shown at a negative column.
class DecodeError : public std::runtime_error {
 public:
  DecodeError(std::int64_t line, std::int64_t column, const std::string& problem);
  std::int64_t Line() const { return line_; }
  std::int64_t Column() const { return column_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::int64_t line_;
  std::int64_t column_;
  std::string problem_;
};

// The eleven fields of the start line.
struct StartLine {
  Int16 StartDay = 0;         // day number of the first day of the range (1 is 1 January 2000)
  Int16 EndDay = 0;           // day number of the last day
  Int16 StartDayAgain = 0;    // the first day once more
  Int16 ZoneMinutes = 0;      // east of UT
  Int16 DecemberSunrise = 0;  // minutes of local standard time
  Int16 DecemberSunset = 0;
  Int16 JuneSunrise = 0;
  Int16 JuneSunset = 0;
  Int16 JuneSine = 0;  // 100 x the sine figure of the June day length
  Int16 DecemberSine = 0;
  Int16 Scale = 0;  // 42 / (2 + |sJ| + |sD|), rounded

  friend bool operator==(const StartLine&, const StartLine&) = default;
};

// One daylight-saving rule's line.
struct DstLine {
  Int16 BaseDay = 0;  // smallest day of the March year (1 March is 0) on which the rule falls
  Int16 AtHour = 0;   // the hour at which the clock is changed
  Int16 NewHour = 0;  // the hour it shows afterwards
  std::array<Int16, TableYears> Offsets{};  // days after BaseDay, one a year from 2000

  friend bool operator==(const DstLine&, const DstLine&) = default;
};

using SignYear = std::array<SignMoment, SignsPerYear>;  // longitudes 0, 30, ... 330 degrees

struct MoonLine {
  Int16 Rise = 0;  // minutes of local standard time from 0h of the line's date
  Int16 Set = 0;

  friend bool operator==(const MoonLine&, const MoonLine&) = default;
};

struct DecodedDataFile {
  StartLine Start;
  // Row 0 holds the times of 1 March 2000 (column 0 is 0), rows 1..SegmentCount
  // the pieces: length in days, then the change of each time in minutes.
  std::optional<SegmentTable> Sun;
  std::optional<std::array<DstLine, DstRuleCount>> Dst;
  std::optional<std::array<SignYear, TableYears>> Signs;  // 2000 to 2030
  Int16 MoonCount = 0;                                    // the Moon header's day count
  std::vector<MoonLine> Moon;  // one line a day from the start day, or none
};

// Reads the bytes of a whole file. Each line must be printable ASCII ended by
// "$" and CR LF; then come "; INITS$" and the start line of 11 numbers; the
// sun block (its header's decimal count of pieces, 1..19, a line of 11 numbers
// and one of 12 a piece), the daylight-saving block (2 lines of 34) and the
// sign block (31 lines of 24), each optional but in this order; and last the
// Moon block: its header with the day count, then count + 1 lines of 2 numbers
// when the count is positive, none or one for a count of 0, and none for a
// negative count. Nothing may follow. Throws DecodeError at the first fault,
// checking each line's bytes, its line end and its "$" before its contents.
DecodedDataFile DecodeDataFile(std::string_view bytes);

}  // namespace tavren
