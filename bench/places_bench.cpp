// Towns by name: one lookup as --place makes it, a misspelt name's close
// names, the completion the window and the page offer as one types, and the
// table's header read when a program first asks.
#include <benchmark/benchmark.h>

#include <string_view>

#include "app/places/built_in_places.h"

namespace {

using tavren::BuiltInPlaces;

// Names as people type them: plain, accented or not, another language's, with
// a country.
constexpr std::string_view Typed[] = {"Barcelona", "sao paulo", "Valencia, ES", "Seville",
                                      "new york",  "Girona",    "Köln",         "Uzhhorod"};

void BM_FindPlace(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuiltInPlaces().Find(Typed[i++ % std::size(Typed)]));
  }
}
BENCHMARK(BM_FindPlace)->Unit(benchmark::kMicrosecond);

void BM_FindMisspelt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuiltInPlaces().Find("Barclona"));
}
BENCHMARK(BM_FindMisspelt)->Unit(benchmark::kMillisecond);

void BM_CompleteAsOneTypes(benchmark::State& state) {
  constexpr std::string_view Prefixes[] = {"b", "ba", "bar", "barc", "barce"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuiltInPlaces().Complete(Prefixes[i++ % std::size(Prefixes)], 10));
  }
}
BENCHMARK(BM_CompleteAsOneTypes)->Unit(benchmark::kMicrosecond);

void BM_ReadTableHeader(benchmark::State& state) {
  const std::string_view bytes = BuiltInPlaces().Bytes();
  for (auto _ : state) benchmark::DoNotOptimize(tavren::PlaceTable(bytes));
}
BENCHMARK(BM_ReadTableHeader)->Unit(benchmark::kMicrosecond);

}  // namespace
