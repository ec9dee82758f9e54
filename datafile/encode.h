// Encoding decoded values back into a data file's bytes.
#pragma once

#include <string>

#include "datafile/decode.h"

namespace tavren {

// The bytes of a file that holds these values, laid out as the writers lay
// them out, so that decoding a file and encoding the result gives it back.
// Throws std::domain_error for -32768, which has no encoding.
std::string EncodeDataFile(const DecodedDataFile& file);

}  // namespace tavren
