// A batch of 1000 places with the default year-long range, on one thread and
// on every core: places per second, files on the disk included.
#include <benchmark/benchmark.h>

#include <string>

#include "app/cli/batch.h"
#include "datafile/parallel.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace {

constexpr int PlaceCount = 1000;

// Places spread over both hemispheres, each with its own zone.
std::vector<tavren::BatchRow> Places() {
  std::string csv = "name,latitude,longitude,zone\n";
  for (int i = 0; i < PlaceCount; ++i) {
    const int longitude = i * 37 % 180;
    csv += "P" + std::to_string(i) + "," + std::to_string(i * 7 % 66) + " " +
           std::to_string(i * 13 % 60) + (i % 2 ? " S," : " N,") + std::to_string(longitude) +
           (i % 3 ? " 0 W," : " 0 E,") + std::to_string((i % 3 ? -1 : 1) * longitude / 15) + "\n";
  }
  return tavren::ReadPlaces(csv, {});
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
