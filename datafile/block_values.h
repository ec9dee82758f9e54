// Checks on the values the block writers put in the file. An iteration that did
// not settle, or a value outside what the encoding holds, stops the run with a
// message naming the block, the date and the event, before anything is written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/daynumber.h"
#include "calendar/numbers.h"

namespace tavren {

class BlockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "2000-03-01" for the date of a day number (its whole UT day).
std::string DateOfDayNumber(DayNumber d);

// The name of event `index` (0..11) of a day's events, for messages.
std::string_view EventName(int index);

[[noreturn]] void ThrowBlockError(std::string_view block, DayNumber day, std::string_view event,
                                  std::string_view problem);

// `value` rounded (ties to even) when it lies in -32767..32767, the domain of
// EncodeNumber; otherwise a BlockError.
Int16 FileValue(double value, std::string_view block, DayNumber day, std::string_view event);

}  // namespace tavren
