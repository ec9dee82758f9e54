// A decoded data file for people (text) and for programs (JSON), as the
// decode command prints it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "datafile/decode.h"

namespace tavren {

// The blocks as dates and hh:mm times of local standard time. Times beyond the
// day are shown as they are counted ("24:30", "-00:20"), except the Moon's,
// whose rise on the next day and set on the day before are marked in words.
std::string DecodedText(const DecodedDataFile& file);

// Every field's raw value beside its meaning; absent blocks are null.
nlohmann::ordered_json DecodedJson(const DecodedDataFile& file);

}  // namespace tavren
