// What the run's thread team costs beside the work it spreads: a team's
// helpers started, given one job of about half a millisecond a thread and
// joined (per team: a helper that starts late shows as wall time), and a job
// of a microsecond a thread handed to helpers that sleep between jobs, as the
// sun fit's steps are (per job). CPU time counts every thread of the process
// (cpu_us), against the wall time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <vector>

#include "parallel/work_team.h"

namespace {

double ProcessCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Items of about `microseconds`, none of them shared.
void Spin(std::vector<double>& slots, std::size_t i, int microseconds = 1) {
  double x = static_cast<double>(i);
  for (int k = 0; k < 300 * microseconds; ++k) x = x * 0.999 + 1;
  slots[i] = x;
}

// A team of state.range(0) threads, started by its first job and joined.
void BM_WorkTeamStartAndJoin(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  std::vector<double> slots(4 * threads);
  const double cpu = ProcessCpuMicroseconds();
  for (auto _ : state) {
    tavren::WorkTeam team(threads);
    team.Run(slots.size(), 1000, [&](std::size_t i) { Spin(slots, i, 250); });
  }
  state.counters["cpu_us"] =
      (ProcessCpuMicroseconds() - cpu) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorkTeamStartAndJoin)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

// Jobs of as many items as the team has threads, on helpers started once.
void BM_WorkTeamJob(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  std::vector<double> slots(threads);
  tavren::WorkTeam team(threads);
  team.Run(threads, 1000, [&](std::size_t i) { Spin(slots, i); });
  const double cpu = ProcessCpuMicroseconds();
  for (auto _ : state) {
    team.Run(threads, 1000, [&](std::size_t i) { Spin(slots, i); });
  }
  state.counters["cpu_us"] =
      (ProcessCpuMicroseconds() - cpu) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorkTeamJob)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

}  // namespace
