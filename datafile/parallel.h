// The days and years of one run spread over threads. Each item is computed
// into its own slot, in any order; the writer then reads the slots in file
// order on its own thread, so the file and its messages come out as one thread
// would write them.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tavren {

// A run's thread setting: 0 stands for the machine's cores, at most
// DefaultMaxThreads of them; more would not pay on a run's few hundred to
// 32768 days.
inline constexpr unsigned AllCores = 0;
inline constexpr unsigned DefaultMaxThreads = 8;

// `requested` (at least 1), or for AllCores the machine's cores up to
// DefaultMaxThreads.
unsigned RunThreads(unsigned requested);

// Calls work(i) for every i in [0, count) on up to RunThreads(threads)
// threads, the calling one among them, but only as many as give each at least
// `minItemsPerThread` items: a short range stays on the calling thread. Returns
// once every item is done, with the exception each failed item threw at its
// index (empty pointers elsewhere). `work` touches nothing shared but its slot.
template <typename Work>
std::vector<std::exception_ptr> ParallelFor(std::size_t count, unsigned threads,
                                            std::size_t minItemsPerThread, const Work& work) {
  std::vector<std::exception_ptr> errors(count);
  const std::size_t byWork = count / std::max<std::size_t>(minItemsPerThread, 1);
  const std::size_t team = std::clamp<std::size_t>(byWork, 1, RunThreads(threads));
  // Small chunks even out days of unequal cost; a chunk is still many times
  // the cost of taking it.
  const std::size_t chunk = std::max<std::size_t>(1, count / (team * 16));
  std::atomic<std::size_t> next{0};
  const auto drain = [&] {
    for (;;) {
      const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
      if (begin >= count) return;
      const std::size_t end = std::min(count, begin + chunk);
      for (std::size_t i = begin; i < end; ++i) {
        try {
          work(i);
        } catch (...) {
          errors[i] = std::current_exception();
        }
      }
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(team - 1);
    try {
      for (std::size_t t = 1; t < team; ++t) helpers.emplace_back(drain);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones started and this one do the rest.
    }
    drain();
  }  // the helpers join here
  return errors;
}

}  // namespace tavren
