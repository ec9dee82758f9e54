// The device reader: checking a whole file, reading one day from it, and
// finding the last Moon line of the longest range a file holds (the reader
// walks to a line, so that is its slowest question).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "reader/tavren_reader.h"
#include "testing/temp_folder.h"

namespace {

std::string ReferenceFile() {
  return tavren::testing::ReadFile(std::filesystem::path(TAVREN_TEST_DATA) /
                                   "default-2024-12-21.txt");
}

void BM_ReaderParseReferenceFile(benchmark::State& state) {
  const std::string bytes = ReferenceFile();
  tavren_file file;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavren_parse(bytes.data(), bytes.size(), &file));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReaderParseReferenceFile)->Unit(benchmark::kMicrosecond);

// Sun times, daylight saving, sign and Moon of one date, in turn for 350 days
// from 1 January 2025: the file's Moon lines end in December.
void AskEachDayInTurn(benchmark::State& state, const tavren_file& file) {
  const int first = tavren_day_number({2025, 1, 1});
  int i = 0;
  for (auto _ : state) {
    const tavren_date date = tavren_date_of_day(first + i);
    i = (i + 1) % 350;
    tavren_sun sun;
    tavren_dst dst;
    tavren_sign sign;
    tavren_moon moon;
    benchmark::DoNotOptimize(tavren_sun_times(&file, date, &sun));
    benchmark::DoNotOptimize(tavren_dst_at(&file, date, 720, &dst));
    benchmark::DoNotOptimize(tavren_sign_at(&file, date, 720, &sign));
    benchmark::DoNotOptimize(tavren_moon_times(&file, date, &moon));
  }
}

// One day's four questions read from memory.
void BM_ReaderOneDay(benchmark::State& state) {
  const std::string bytes = ReferenceFile();
  tavren_file file;
  if (tavren_parse(bytes.data(), bytes.size(), &file) != TAVREN_OK) {
    state.SkipWithError("the reference file was refused");
    return;
  }
  AskEachDayInTurn(state, file);
}
BENCHMARK(BM_ReaderOneDay)->Unit(benchmark::kMicrosecond);

// The same days through a byte source that copies from memory, as a device's
// flash or card would give them a chunk at a time.
void BM_ReaderOneDayFromByteSource(benchmark::State& state) {
  const std::string bytes = ReferenceFile();
  const auto read = [](void* context, tavren_offset offset, unsigned char* into,
                       std::size_t count) {
    std::memcpy(into, static_cast<const std::string*>(context)->data() + offset, count);
    return count;
  };
  tavren_file file;
  if (tavren_open(read, const_cast<std::string*>(&bytes), static_cast<tavren_offset>(bytes.size()),
                  &file) != TAVREN_OK) {
    state.SkipWithError("the reference file was refused");
    return;
  }
  AskEachDayInTurn(state, file);
}
BENCHMARK(BM_ReaderOneDayFromByteSource)->Unit(benchmark::kMicrosecond);

void BM_ReaderLastOf32768MoonLines(benchmark::State& state) {
  std::string bytes = "; INITS$\r\nA+GOOO+A+--------$\r\n;MOONS TotRise(3)|TotSet(3)GOOO+$\r\n";
  for (int i = 0; i < 32768; ++i) bytes += "AIL+BNC+$\r\n";
  tavren_file file;
  if (tavren_parse(bytes.data(), bytes.size(), &file) != TAVREN_OK) {
    state.SkipWithError("the file was refused");
    return;
  }
  const tavren_date last = tavren_date_of_day(1 + 32767);
  tavren_moon moon;
  for (auto _ : state) benchmark::DoNotOptimize(tavren_moon_times(&file, last, &moon));
}
BENCHMARK(BM_ReaderLastOf32768MoonLines)->Unit(benchmark::kMicrosecond);

}  // namespace
