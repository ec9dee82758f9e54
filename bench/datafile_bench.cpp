// Whole generation runs and the sun pieces' fits, with the peak resident memory of
// the process as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "app/generation.h"
#include "datafile/datafile.h"
#include "datafile/sun_block.h"
#include "datafile/sun_fit.h"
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

// The run's thread setting is the benchmark's argument (0: the usable cores).
unsigned Threads(const benchmark::State& state) { return static_cast<unsigned>(state.range(0)); }

void Run(benchmark::State& state, const GenerationSettings& settings) {
  const tavren::testing::TempFolder folder;
  for (auto _ : state) tavren::RunGeneration(settings, folder / "ZAstro1.txt", Threads(state));
  state.counters["file_KiB"] =
      static_cast<double>(std::filesystem::file_size(folder / "ZAstro1.txt")) / 1024;
  ReportPeakMemory(state);
}

// Wall time: the run's helper threads do not count in the process's CPU time
// of the benchmark's thread.
void BM_DefaultRun(benchmark::State& state) { Run(state, tavren::testing::ReferenceSettings()); }
BENCHMARK(BM_DefaultRun)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The CPU time of the whole process, helper threads included, in ms.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The blocks alone, into memory, with the CPU time of all the run's threads
// a run as the counter process_cpu_ms.
void RunInMemory(benchmark::State& state, const GenerationSettings& s) {
  const double before = ProcessCpuMs();
  for (auto _ : state) {
    tavren::DataFile file = tavren::DataFile::InMemory();
    tavren::WriteDataFile(file, s, Threads(state));
    benchmark::DoNotOptimize(file.Contents().data());
  }
  state.counters["process_cpu_ms"] =
      (ProcessCpuMs() - before) / static_cast<double>(state.iterations());
  ReportPeakMemory(state);
}

void BM_DefaultRunInMemory(benchmark::State& state) {
  RunInMemory(state, tavren::testing::ReferenceSettings());
}
BENCHMARK(BM_DefaultRunInMemory)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same settings by the precise method.
void BM_PreciseDefaultRunInMemory(benchmark::State& state) {
  GenerationSettings s = tavren::testing::ReferenceSettings();
  s.Method = tavren::GenerationMethod::Precise;
  RunInMemory(state, s);
}
BENCHMARK(BM_PreciseDefaultRunInMemory)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The longest range the Moon block holds: 32767 days from the first day the file can hold.
void BM_LongestMoonRun(benchmark::State& state) {
  GenerationSettings s = tavren::testing::ReferenceSettings();
  s.StartDate = 1910y / April / 15;
  s.EndDate = year_month_day{sys_days{s.StartDate} + days{32767}};
  Run(state, s);
}
BENCHMARK(BM_LongestMoonRun)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_FitSegments(benchmark::State& state) {
  const tavren::SunTable table = tavren::BuildSunTable(tavren::testing::ReferenceSettings());
  for (auto _ : state) benchmark::DoNotOptimize(tavren::FitSegments(table, 0, 366, 1 / 60.0));
}
BENCHMARK(BM_FitSegments)->Unit(benchmark::kMicrosecond);

// The best fit over six years of daily times, at the reference place, at 60
// degrees north, whose twilights bend most, and inside the polar circle,
// where the cells without an event make wide bands and the columns' values
// cost most; wall time on the threads given.
void FitSunPieces(benchmark::State& state, const tavren::testing::PlaceAndZone& place) {
  const GenerationSettings s = tavren::testing::ReferenceSettings(place);
  std::vector<tavren::SunYearTable> years;
  for (int y = 2025; y <= 2030; ++y) years.push_back(tavren::ReferenceSunYear(s, y));
  for (auto _ : state) benchmark::DoNotOptimize(tavren::FitSunPieces(years, Threads(state)));
}
void BM_FitSunPieces(benchmark::State& state) { FitSunPieces(state, tavren::testing::Barcelona); }
void BM_FitSunPieces60N(benchmark::State& state) {
  FitSunPieces(state, {{tavren::ArcMinutes(59, 55), tavren::ArcMinutes(10, 45)}, 1});
}
BENCHMARK(BM_FitSunPieces)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitSunPieces60N)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
void BM_FitSunPiecesPolar(benchmark::State& state) { FitSunPieces(state, tavren::testing::Tromso); }
BENCHMARK(BM_FitSunPiecesPolar)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
