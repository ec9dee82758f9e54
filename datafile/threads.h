// How many threads a run may take: the setting that the run, the batch and
// their callers pass on, and the cores it stands for.
#pragma once

namespace tavren {

// The threads of one run (parallel/work_team.h, inside the build only): the
// writers that take one queue their days on the run's team rather than start
// threads of their own.
class WorkTeam;

// A run's thread setting: 0 stands for the usable cores, at most
// DefaultMaxThreads of them; more would not pay on a run's few hundred to
// 32768 days.
inline constexpr unsigned AllCores = 0;
inline constexpr unsigned DefaultMaxThreads = 8;

// The cores this process may run on (a CPU set from taskset or a container
// counts, which the machine's core count ignores); at least 1.
unsigned UsableCores();

// `requested` (at least 1), or for AllCores the usable cores up to
// DefaultMaxThreads.
unsigned RunThreads(unsigned requested);

}  // namespace tavren
