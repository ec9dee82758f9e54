// The decoder on lines far longer than any data file holds: each must be
// refused in time linear in its length.
#include <benchmark/benchmark.h>

#include <string>

#include "datafile/decode.h"

namespace {

// "; INITS$" and a start line of `values` numbers, "A+" each.
std::string LongStartLine(std::size_t values) {
  std::string bytes = "; INITS$\r\n";
  bytes.reserve(bytes.size() + 2 * values + 3);
  for (std::size_t i = 0; i < values; ++i) bytes += "A+";
  bytes += "$\r\n";
  return bytes;
}

void Refuse(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    try {
      tavren::DecodeDataFile(bytes);
      state.SkipWithError("a line of too many numbers was accepted");
    } catch (const tavren::DecodeError& e) {
      benchmark::DoNotOptimize(e.Column());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_DecodeLineOf1600000Values(benchmark::State& state) {
  Refuse(state, LongStartLine(1'600'000));
}
BENCHMARK(BM_DecodeLineOf1600000Values)->Unit(benchmark::kMillisecond);

void BM_DecodeLineOf100MB(benchmark::State& state) { Refuse(state, LongStartLine(50'000'000)); }
BENCHMARK(BM_DecodeLineOf100MB)->Unit(benchmark::kMillisecond);

}  // namespace
