// tavren-cli as a user starts it, a whole process a run: wall time, the CPU
// time of all its threads (cpu_ms) and its peak memory (peak_MiB), on the
// cores given (0 for all this process may use). TAVREN_CLI names
// another build's tavren-cli, to measure two builds side by side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/places_csv.h"
#include "testing/temp_folder.h"

extern char** environ;

namespace {

std::string Program() {
  const char* other = std::getenv("TAVREN_CLI");
  return other != nullptr && *other != '\0' ? other : TAVREN_CLI_PATH;
}

// The first `cores` of the cores this process may use; all for 0.
cpu_set_t FirstCores(int cores) {
  cpu_set_t all;
  sched_getaffinity(0, sizeof all, &all);
  if (cores <= 0) return all;
  cpu_set_t some;
  CPU_ZERO(&some);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
    if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some), ++taken;
  }
  return some;
}

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// Runs `program` with `args` (its output to /dev/null) once an iteration on
// `cores` cores; the child inherits the mask.
void RunProgram(benchmark::State& state, const std::string& program,
                const std::vector<std::string>& args, int cores = 0) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  cpu_set_t before;
  sched_getaffinity(0, sizeof before, &before);
  const cpu_set_t mask = FirstCores(cores);
  sched_setaffinity(0, sizeof mask, &mask);
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start tavren-cli");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("tavren-cli failed");
      break;
    }
    cpu += Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    peak = std::max(peak, usage.ru_maxrss / 1024.0);
  }
  sched_setaffinity(0, sizeof before, &before);
  posix_spawn_file_actions_destroy(&actions);
  state.counters["cpu_ms"] = benchmark::Counter(cpu / std::max<double>(1, state.iterations()));
  state.counters["peak_MiB"] = peak;
  state.counters["cores"] = CPU_COUNT(&mask);
}

void RunProcess(benchmark::State& state, const std::vector<std::string>& args, int cores = 0) {
  RunProgram(state, Program(), args, cores);
}

const tavren::testing::TempFolder& Folder() {
  static const tavren::testing::TempFolder folder;
  return folder;
}

std::string InFolder(const std::string& name) { return (Folder().Path() / name).string(); }

// The longest range a file holds, written once for the show benchmarks.
const std::string& LongestFile() {
  static const std::string path = [] {
    const std::string file = InFolder("longest.txt");
    const std::string command = "'" + Program() + "' generate --from 1910-04-15 --to 1999-12-31 " +
                                "--output '" + file + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::string();
    return file;
  }();
  return path;
}

int Cores(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_Version(benchmark::State& state) { RunProcess(state, {"--version"}); }
BENCHMARK(BM_Version)->UseRealTime()->Unit(benchmark::kMillisecond);

// What any command's start costs at least: BM_Version against it.
void BM_HelloWorld(benchmark::State& state) { RunProgram(state, HELLO_WORLD_PATH, {}); }
BENCHMARK(BM_HelloWorld)->UseRealTime()->Unit(benchmark::kMillisecond);

// One town looked up as --place looks it up, the table's load included.
void BM_PlaceLookup(benchmark::State& state) { RunProcess(state, {"place", "Valencia, ES"}); }
BENCHMARK(BM_PlaceLookup)->UseRealTime()->Unit(benchmark::kMillisecond);

// The default run of a year (a fixed start, so that runs compare), on one core
// and on all.
void BM_DefaultYear(benchmark::State& state) {
  RunProcess(state, {"generate", "--from", "2026-01-01", "--output", InFolder("year.txt")},
             Cores(state));
}
BENCHMARK(BM_DefaultYear)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same year by the precise method, against BM_DefaultYear.
void BM_DefaultYearPrecise(benchmark::State& state) {
  RunProcess(state,
             {"generate", "--method", "precise", "--from", "2026-01-01", "--output",
              InFolder("precise.txt")},
             Cores(state));
}
BENCHMARK(BM_DefaultYearPrecise)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 32767 days: the longest Moon block.
void BM_LongestRange(benchmark::State& state) {
  RunProcess(
      state,
      {"generate", "--from", "1910-04-15", "--to", "1999-12-31", "--output", InFolder("long.txt")},
      Cores(state));
}
BENCHMARK(BM_LongestRange)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 1000 places, a year each: one job (a place at a time) and one job a core.
void BM_Batch1000(benchmark::State& state) {
  const std::string places = InFolder("places.csv");
  std::ofstream(places) << tavren::bench::PlacesCsv(1000);
  const cpu_set_t all = FirstCores(0);
  const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0)) : CPU_COUNT(&all);
  RunProcess(state, {"batch", places, "--from", "2024-12-21", "--output-dir", InFolder("batch"),
                     "--jobs", std::to_string(jobs), "--quiet"});
}
BENCHMARK(BM_Batch1000)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Many places of a week without the year-long blocks, so that the batch's
// own reading and bookkeeping show: its peak memory against the row count.
void BM_BatchRows(benchmark::State& state) {
  const std::string places = InFolder("rows.csv");
  std::ofstream(places) << tavren::bench::PlacesCsv(static_cast<int>(state.range(0)));
  RunProcess(state, {"batch", places, "--from", "2025-03-01", "--to", "2025-03-07", "--no-sun",
                     "--no-signs", "--no-moon", "--output-dir", InFolder("rows"), "--jobs", "4",
                     "--quiet"});
}
BENCHMARK(BM_BatchRows)
    ->ArgName("rows")
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ShowLongest(benchmark::State& state) {
  if (LongestFile().empty()) return state.SkipWithError("cannot write the longest file");
  RunProcess(state, {"show", LongestFile()});
}
BENCHMARK(BM_ShowLongest)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ShowLongestJson(benchmark::State& state) {
  if (LongestFile().empty()) return state.SkipWithError("cannot write the longest file");
  RunProcess(state, {"show", LongestFile(), "--json"});
}
BENCHMARK(BM_ShowLongestJson)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
