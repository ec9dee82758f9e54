// The data file library's thread pool, for its block jobs and Tavren's own
// programs (not installed): the days and years of one run spread over
// threads. Each item is computed into its own slot, in any order; the writer
// then reads the slots in file order on its own thread, so the file and its
// messages come out as one thread would write them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <version>

#include "datafile/threads.h"

// A standard library without std::jthread (the page's WebAssembly build, one
// thread) gets a team of the calling thread alone.
#if defined(__cpp_lib_jthread)
#define TAVREN_HELPER_THREADS 1
#endif

namespace tavren {

// The work a helper thread must be given to pay for what it costs: its start,
// its wake-ups and its share of the lock. A year's run (about 4 ms of work)
// takes a few helpers, the longest Moon range all of them.
inline constexpr std::size_t MicrosecondsPerHelper = 1000;

// The threads of one run: jobs of many items each, taken in the order they
// were added, so that the days of a later block are computed while the writer
// still works on an earlier one. The thread that waits for a job helps with
// it; a helper thread is started for every MicrosecondsPerHelper of work
// queued, so a short run stays on the calling thread.
class WorkTeam {
 public:
  struct Job;

  // Up to RunThreads(threads) threads, the calling one among them.
  explicit WorkTeam(unsigned threads);
  // Waits for the helpers, which have nothing left to do once every job's
  // handle is gone.
  ~WorkTeam();
  WorkTeam(const WorkTeam&) = delete;
  WorkTeam& operator=(const WorkTeam&) = delete;

  // The handle of a queued job. Destroying it before Wait drops the items not
  // yet started and waits for the running ones, so that `work` may refer to
  // objects that end with the handle.
  class JobHandle {
   public:
    JobHandle() = default;
    JobHandle(JobHandle&&) noexcept = default;
    JobHandle& operator=(JobHandle&& other) noexcept;
    ~JobHandle();

    // WorkTeam::Wait for this job; nothing once it has been waited for.
    std::vector<std::exception_ptr> Wait();

   private:
    friend class WorkTeam;
    WorkTeam* team_ = nullptr;
    std::shared_ptr<Job> job_;
  };

  // Queues work(i) for every i in [0, count), each about `microsecondsPerItem`
  // of work on one core. `work` touches nothing shared but its own slot.
  JobHandle Add(std::size_t count, std::size_t microsecondsPerItem,
                std::function<void(std::size_t)> work);

  // Works on this and earlier jobs until every item of `job` is done; returns
  // the exception each failed item threw, at its index (empty elsewhere).
  std::vector<std::exception_ptr> Wait(JobHandle& job);

 private:
  // The first job with items left, if it was added no later than `upTo`.
  std::shared_ptr<Job> OpenJob(const Job* upTo);
  // Runs the job's next few items; false when none were left.
  bool RunOneChunk(Job& job);
#ifdef TAVREN_HELPER_THREADS
  void HelperLoop(std::stop_token stop);
#endif
  void Drop(Job& job);

  const unsigned size_;
  std::mutex mutex_;
  std::condition_variable_any workAdded_;
  std::condition_variable jobDone_;
  std::vector<std::shared_ptr<Job>> jobs_;  // in the order added; guarded by mutex_
  std::uint64_t nextSequence_ = 0;          // guarded by mutex_
  std::size_t queuedMicroseconds_ = 0;      // of every job added; guarded by mutex_
#ifdef TAVREN_HELPER_THREADS
  std::vector<std::jthread> helpers_;
#endif
};

// Calls work(i) for every i in [0, count) on a team of up to RunThreads(threads)
// threads, as WorkTeam::Add sizes it, and returns once every item is done, with
// the exception each failed item threw at its index.
std::vector<std::exception_ptr> ParallelFor(std::size_t count, unsigned threads,
                                            std::size_t microsecondsPerItem,
                                            std::function<void(std::size_t)> work);

}  // namespace tavren
