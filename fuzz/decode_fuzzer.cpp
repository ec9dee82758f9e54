// Any bytes given to the decoder: it refuses them with a DecodeError, or the
// values it gives back encode to the very same bytes (each file has one
// reading) and both views of the decode command can show them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/cli/cli_decode.h"
#include "datafile/decode.h"
#include "datafile/encode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tavren::DecodedDataFile file;
  try {
    file = tavren::DecodeDataFile(bytes);
  } catch (const tavren::DecodeError&) {
    return 0;
  }
  if (tavren::EncodeDataFile(file) != bytes) {
    std::fputs("decode_fuzzer: an accepted file does not encode back to its bytes\n", stderr);
    std::abort();
  }
  tavren::DecodedText(file);
  tavren::DecodedJson(file).dump();
  return 0;
}
