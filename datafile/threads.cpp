/*
 * Settles how many threads a run gets; unless the build defines TAVREN_HELPER_THREADS, AllCores
 * comes to one.
 */
#include "datafile/threads.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "parallel/work_team.h"

namespace tavren {

unsigned UsableCores() {
#ifdef TAVREN_HELPER_THREADS
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
  }
  // The fallback when the affinity call fails; hardware_concurrency may itself return 0.
  return std::max(std::thread::hardware_concurrency(), 1u);
#else
  return 1;
#endif
}

unsigned RunThreads(unsigned requested) {
  if (requested != AllCores) return std::max(requested, 1u);
  return std::min(UsableCores(), DefaultMaxThreads);
}

}  // namespace tavren
