// Any bytes given to the device reader: it accepts exactly the files the
// decoder accepts, never reads outside the buffer, and answers every question
// about an accepted file with a value or an error code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "datafile/decode.h"
#include "reader/tavren_reader.h"

namespace {

// The same bytes through a byte source, a request outside them a fault.
std::size_t ReadBytes(void* context, tavren_offset offset, unsigned char* into, std::size_t count) {
  const auto& bytes = *static_cast<const std::vector<char>*>(context);
  if (count == 0 || count > TAVREN_READER_CHUNK || offset >= bytes.size() ||
      count > bytes.size() - offset) {
    std::abort();
  }
  std::memcpy(into, bytes.data() + offset, count);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so that a read past them is reported.
  const std::vector<char> bytes(data, data + size);
  tavren_file file, sourced;
  const tavren_status status = tavren_parse(bytes.data(), bytes.size(), &file);
  // A byte source finds what the buffer holds: the same verdict at the same byte.
  const tavren_status opened = tavren_open(&ReadBytes, const_cast<std::vector<char>*>(&bytes),
                                           static_cast<tavren_offset>(size), &sourced);
  if (size <= TAVREN_READER_MAX_LENGTH &&
      (opened != status || sourced.error_offset != file.error_offset)) {
    std::abort();
  }
  bool decoded = true;
  try {
    tavren::DecodeDataFile(std::string_view(bytes.data(), bytes.size()));
  } catch (const tavren::DecodeError&) {
    decoded = false;
  }
  if (size > TAVREN_READER_MAX_LENGTH) {
    if (status != TAVREN_ERROR_TOO_LARGE) std::abort();
    return 0;
  }
  if (decoded != (status == TAVREN_OK)) {
    std::fprintf(stderr, "reader_fuzzer: the decoder %s the file, the reader gives %d (%s)\n",
                 decoded ? "accepts" : "refuses", static_cast<int>(status),
                 tavren_status_text(status));
    std::abort();
  }
  if (status != TAVREN_OK) {
    if (file.error_offset > size) std::abort();
    return 0;
  }
  // Dates across the blocks' years and the Moon range's ends.
  std::vector<tavren_date> dates = {{2000, 1, 1},   {2000, 3, 21}, {2024, 2, 29},
                                    {2030, 12, 31}, {2031, 2, 20}, {1999, 12, 31}};
  tavren_date first, last;
  if (tavren_moon_range(&file, &first, &last) == TAVREN_OK) {
    dates.push_back(first);
    dates.push_back(last);
  }
  tavren_line_hint hint{};  // carried over dates in no order: it must never change an answer
  for (const tavren_date& date : dates) {
    tavren_sun sun;
    tavren_dst dst;
    tavren_sign sign;
    tavren_moon moon{}, hinted{}, fromSource{};
    tavren_sun sunFromSource;
    if (tavren_sun_times(&file, date, &sun) != tavren_sun_times(&sourced, date, &sunFromSource)) {
      std::abort();
    }
    if (tavren_moon_times(&sourced, date, &fromSource) != tavren_moon_times(&file, date, &moon) ||
        fromSource.rise != moon.rise) {
      std::abort();
    }
    const tavren_status plain = tavren_moon_times(&file, date, &moon);
    if (tavren_moon_times_from(&file, date, &hinted, &hint) != plain ||
        (plain == TAVREN_OK && (hinted.rise != moon.rise || hinted.set != moon.set))) {
      std::abort();
    }
    for (const int minute : {0, 120, 1439}) {
      tavren_dst_at(&file, date, minute, &dst);
      tavren_sign_at(&file, date, minute, &sign);
    }
  }
  return 0;
}
