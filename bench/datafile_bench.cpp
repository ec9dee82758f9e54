// Whole generation runs and the segment fit, with the peak resident memory of
// the process as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "app/generation.h"
#include "datafile/sun_block.h"
#include "testing/reference_settings.h"
#include "testing/temp_folder.h"

namespace {

using namespace std::chrono;
using tavren::GenerationSettings;

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void Run(benchmark::State& state, const GenerationSettings& settings) {
  const tavren::testing::TempFolder folder;
  for (auto _ : state) tavren::RunGeneration(settings, folder / "ZAstro1.txt");
  state.counters["file_KiB"] =
      static_cast<double>(std::filesystem::file_size(folder / "ZAstro1.txt")) / 1024;
  ReportPeakMemory(state);
}

void BM_DefaultRun(benchmark::State& state) { Run(state, tavren::testing::ReferenceSettings()); }
BENCHMARK(BM_DefaultRun)->Unit(benchmark::kMillisecond);

// The longest range the Moon block holds: 32767 days from the first day the file can hold.
void BM_LongestMoonRun(benchmark::State& state) {
  GenerationSettings s = tavren::testing::ReferenceSettings();
  s.StartDate = 1910y / April / 15;
  s.EndDate = year_month_day{sys_days{s.StartDate} + days{32767}};
  Run(state, s);
}
BENCHMARK(BM_LongestMoonRun)->Unit(benchmark::kMillisecond);

void BM_FitSegments(benchmark::State& state) {
  const tavren::SunTable table = tavren::BuildSunTable(tavren::testing::ReferenceSettings());
  for (auto _ : state) benchmark::DoNotOptimize(tavren::FitSegments(table, 0, 366, 1 / 60.0));
}
BENCHMARK(BM_FitSegments)->Unit(benchmark::kMicrosecond);

}  // namespace
