// A batch of 1000 places with the default year-long range, on one thread and
// on every core: places per second, files on the disk included.
#include <benchmark/benchmark.h>

#include <string>

#include "app/cli/batch.h"
#include "bench/places_csv.h"
#include "datafile/threads.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace {

constexpr int PlaceCount = 1000;

std::vector<tavren::BatchRow> Places() {
  return tavren::ReadPlaces(tavren::bench::PlacesCsv(PlaceCount), {});
}

// The argument is the number of jobs; 0 for the cores this process may use.
void BM_Batch1000Places(benchmark::State& state) {
  const std::vector<tavren::BatchRow> rows = Places();
  const tavren::testing::TempFolder folder;
  const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                      : static_cast<int>(tavren::UsableCores());
  for (auto _ : state) {
    const tavren::BatchTotals totals =
        tavren::RunBatch(rows, folder.Path(), tavren::testing::ReferenceSettings(), jobs);
    if (totals.Failed > 0) state.SkipWithError("a place was not written");
  }
  state.SetItemsProcessed(state.iterations() * PlaceCount);
  state.counters["jobs"] = jobs;
}
BENCHMARK(BM_Batch1000Places)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
