// parallel/: the one thread team of a run, below the precise method's sky and
// the data file's blocks, which both queue their items on it (header only,
// not installed). Each item is computed into its own slot, in any order; the
// caller then reads the slots in order on its own thread, so that what comes
// out is what one thread would make.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

// A build without threads to start (the page's WebAssembly) gets a team of
// the calling thread alone.
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#define TAVREN_HELPER_THREADS 1
#include <thread>
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif
#endif

namespace tavren {

// What a helper thread costs beside the work it takes: its start and first
// touch of its stack and heap (50 to 150 microseconds of CPU on a busy
// machine, as bench/work_team_bench.cpp measures them) and its wake-ups over
// a run's jobs.
inline constexpr double HelperMicroseconds = 250;

// The threads that `microseconds` of work pays for: on n threads it takes
// about microseconds / n, so the n-th saves microseconds / (n (n - 1)) of wall
// time over n - 1, which pays while it is at least HelperMicroseconds. A
// year's reference run (about 4.4 ms queued at once) takes 4; a precise one
// takes 3 for its sky (2.5 ms) and 5 for its days (6.6 ms).
constexpr std::size_t ThreadsWorth(double microseconds) {
  std::size_t n = 1;
  while (static_cast<double>((n + 1) * n) * HelperMicroseconds <= microseconds) ++n;
  return n;
}

// The threads of one run: jobs of many items each, taken in the order they
// were added, so that the days of a later block are computed while the writer
// still works on an earlier one. The thread that waits for a job helps with
// it and with the jobs before it. Helpers are started as the work queued and
// not yet taken is worth them (ThreadsWorth), once, and then sleep between
// jobs: a short run stays on the calling thread, and a run of many short jobs
// (a sky, a year's days, a fit's steps) starts no more helpers than its
// largest share of work at once keeps busy.
class WorkTeam {
 public:
  struct Job;

  // Up to `size` threads (at least 1), the calling one among them.
  explicit WorkTeam(unsigned size) : size_(std::max(size, 1u)) {}
  // Dismiss, then waits for the helpers to end.
  ~WorkTeam();
  WorkTeam(const WorkTeam&) = delete;
  WorkTeam& operator=(const WorkTeam&) = delete;

  unsigned Size() const { return size_; }

  // Tells the helpers to end once they finish the chunks they hold, without
  // waiting for them, so that they end while the caller goes on (writing the
  // file); the items left, and any job added later, run on the thread that
  // waits for them.
  void Dismiss();

  // The handle of a queued job. Destroying it before Wait drops the items not
  // yet started and waits for the running ones, so that `work` may refer to
  // objects that end with the handle.
  class JobHandle {
   public:
    JobHandle() = default;
    JobHandle(JobHandle&& other) noexcept
        : team_(std::exchange(other.team_, nullptr)), job_(std::move(other.job_)) {}
    JobHandle& operator=(JobHandle&& other) noexcept;
    ~JobHandle();

    // WorkTeam::Wait for this job; nothing once it has been waited for.
    std::vector<std::exception_ptr> Wait() {
      if (!job_ || !team_) return {};
      return team_->Wait(*this);
    }

   private:
    friend class WorkTeam;
    WorkTeam* team_ = nullptr;
    std::shared_ptr<Job> job_;
  };

  // Starts now the helpers that `microseconds` of work about to be queued is
  // worth, so that its first jobs do not wait for their start one by one.
  void Expect(double microseconds);

  // Queues work(i) for every i in [0, count), each about `microsecondsPerItem`
  // of work on one core. `work` touches nothing shared but its own slot.
  JobHandle Add(std::size_t count, double microsecondsPerItem,
                std::function<void(std::size_t)> work);

  // Works on this job, then a chunk at a time on the others, until every item
  // of `job` is done; returns the exception each failed item threw, at its
  // index (empty elsewhere).
  std::vector<std::exception_ptr> Wait(JobHandle& job);

  // Add and Wait; rethrows the exception of the first item (by index) that
  // failed.
  void Run(std::size_t count, double microsecondsPerItem, std::function<void(std::size_t)> work) {
    JobHandle job = Add(count, microsecondsPerItem, std::move(work));
    for (const std::exception_ptr& error : Wait(job)) {
      if (error) std::rethrow_exception(error);
    }
  }

 private:
  // The first job with items left; with mutex_ held.
  std::shared_ptr<Job> OpenJob();
  // Runs the job's next few items; false when none were left.
  bool RunOneChunk(Job& job);
  // Runs chunks of the job until none are left.
  void RunChunks(Job& job) {
    while (RunOneChunk(job)) {
    }
  }
#ifdef TAVREN_HELPER_THREADS
  // With mutex_ held.
  void StartHelper();
  // Starts the helpers that `microseconds` of work is worth, up to the
  // team's size; with mutex_ held.
  void StartHelpersFor(double microseconds);
  void HelperLoop();
#endif
  void Drop(Job& job);

  const unsigned size_;
  std::mutex mutex_;
  std::condition_variable workAdded_;
  std::condition_variable jobDone_;
  std::vector<std::shared_ptr<Job>> jobs_;  // in the order added; guarded by mutex_
#ifdef TAVREN_HELPER_THREADS
  bool ending_ = false;  // guarded by mutex_
  std::vector<std::thread> helpers_;
#endif
};

// Calls work(i) for every i in [0, count) on a team of up to `threads`
// threads, as WorkTeam::Add sizes it, and returns once every item is done,
// with the exception each failed item threw at its index.
inline std::vector<std::exception_ptr> ParallelFor(std::size_t count, unsigned threads,
                                                   double microsecondsPerItem,
                                                   std::function<void(std::size_t)> work) {
  WorkTeam team(threads);
  WorkTeam::JobHandle job = team.Add(count, microsecondsPerItem, std::move(work));
  return team.Wait(job);
}

struct WorkTeam::Job {
  Job(std::size_t n, std::size_t c, double m, std::function<void(std::size_t)> w)
      : count(n), chunk(c), microsecondsPerItem(m), work(std::move(w)), errors(n) {}

  // The work of the items not yet taken.
  double MicrosecondsLeft() const {
    return static_cast<double>(count - std::min(count, next.load())) * microsecondsPerItem;
  }

  const std::size_t count;
  const std::size_t chunk;
  const double microsecondsPerItem;
  const std::function<void(std::size_t)> work;
  std::atomic<std::size_t> next{0};  // first item not yet taken; may overshoot count
  std::atomic<std::size_t> done{0};  // items finished or dropped
  std::vector<std::exception_ptr> errors;
};

inline WorkTeam::JobHandle& WorkTeam::JobHandle::operator=(JobHandle&& other) noexcept {
  if (this != &other) {
    if (job_ && team_) team_->Drop(*job_);
    team_ = std::exchange(other.team_, nullptr);
    job_ = std::move(other.job_);
  }
  return *this;
}

inline WorkTeam::JobHandle::~JobHandle() {
  if (job_ && team_) team_->Drop(*job_);
}

inline void WorkTeam::Dismiss() {
#ifdef TAVREN_HELPER_THREADS
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  workAdded_.notify_all();
#endif
}

inline WorkTeam::~WorkTeam() {
#ifdef TAVREN_HELPER_THREADS
  // All told first, then joined: they end side by side.
  Dismiss();
  for (std::thread& helper : helpers_) helper.join();
#endif
}

inline void WorkTeam::Expect([[maybe_unused]] double microseconds) {
#ifdef TAVREN_HELPER_THREADS
  const std::lock_guard lock(mutex_);
  StartHelpersFor(microseconds);
#endif
}

inline WorkTeam::JobHandle WorkTeam::Add(std::size_t count, double microsecondsPerItem,
                                         std::function<void(std::size_t)> work) {
  // Small chunks even out items of unequal cost; a chunk is still many times
  // the cost of taking it, and its slots share few cache lines with another's.
  const std::size_t chunk = std::max<std::size_t>(1, count / (size_ * 8));
  std::shared_ptr<Job> job;
  [[maybe_unused]] std::size_t wake = 0;  // helpers only where there are threads
  {
    const std::lock_guard lock(mutex_);
    job = std::make_shared<Job>(count, chunk, microsecondsPerItem, std::move(work));
    jobs_.push_back(job);
#ifdef TAVREN_HELPER_THREADS
    double queued = 0;
    for (const std::shared_ptr<Job>& j : jobs_) queued += j->MicrosecondsLeft();
    StartHelpersFor(queued);
    // The waiting thread takes a chunk itself: wake no more helpers than
    // there are chunks left for, since each woken one costs a futex call on
    // either side and finds nothing past the last chunk.
    const std::size_t chunks = (count + chunk - 1) / chunk;
    wake = std::min(helpers_.size(), chunks > 0 ? chunks - 1 : 0);
#endif
  }
#ifdef TAVREN_HELPER_THREADS
  for (std::size_t k = 0; k < wake; ++k) workAdded_.notify_one();
#endif
  JobHandle handle;
  handle.team_ = this;
  handle.job_ = std::move(job);
  return handle;
}

inline std::shared_ptr<WorkTeam::Job> WorkTeam::OpenJob() {
  std::erase_if(jobs_, [](const std::shared_ptr<Job>& j) { return j->next >= j->count; });
  if (jobs_.empty()) return nullptr;
  return jobs_.front();
}

inline bool WorkTeam::RunOneChunk(Job& job) {
  const std::size_t begin = job.next.fetch_add(job.chunk);
  if (begin >= job.count) return false;
  const std::size_t end = std::min(job.count, begin + job.chunk);
  for (std::size_t i = begin; i < end; ++i) {
    try {
      job.work(i);
    } catch (...) {
      job.errors[i] = std::current_exception();
    }
  }
  if (job.done.fetch_add(end - begin) + (end - begin) == job.count) {
    { const std::lock_guard lock(mutex_); }
    jobDone_.notify_all();
  }
  return true;
}

#ifdef TAVREN_HELPER_THREADS
// Linux puts a new thread on the CPU of the thread that starts it, where the
// two take turns for milliseconds, longer than a run's jobs take, before an
// idle CPU takes one over. A helper is therefore started away from this CPU:
// its first step, taking the lock that Add holds, waits until its CPUs are
// narrowed to the others, so that it wakes on one of them; then it widens
// them again, and the scheduler may move it as it likes.
inline void WorkTeam::StartHelpersFor(double microseconds) {
  const std::size_t team = ending_ ? 1 : std::min<std::size_t>(ThreadsWorth(microseconds), size_);
  try {
    while (helpers_.size() + 1 < team) StartHelper();
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and the waiting one do the work.
  }
}

inline void WorkTeam::StartHelper() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cpu = ::sched_getcpu();
  const bool away = cpu >= 0 && ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 &&
                    CPU_ISSET(cpu, &allowed) && CPU_COUNT(&allowed) > 1;
  std::thread& helper = helpers_.emplace_back([this, allowed, away] {
    if (away) {
      { const std::lock_guard lock(mutex_); }
      ::sched_setaffinity(0, sizeof allowed, &allowed);
    }
    HelperLoop();
  });
  if (away) {
    cpu_set_t others = allowed;
    CPU_CLR(cpu, &others);
    ::pthread_setaffinity_np(helper.native_handle(), sizeof others, &others);
  }
#else
  helpers_.emplace_back([this] { HelperLoop(); });
#endif
}

inline void WorkTeam::HelperLoop() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    // The list is looked at only to change jobs; the items of one are taken
    // without the lock.
    if (const std::shared_ptr<Job> job = OpenJob()) {
      lock.unlock();
      RunChunks(*job);
      lock.lock();
      continue;
    }
    workAdded_.wait(lock);
  }
}
#endif

inline std::vector<std::exception_ptr> WorkTeam::Wait(JobHandle& handle) {
  Job& job = *handle.job_;
  // Its own items first: the waiting thread is the one that goes on once
  // they are done. While helpers finish them, it takes the other jobs' items
  // a chunk at a time, looking in between whether its own are done.
  RunChunks(job);
  std::unique_lock lock(mutex_);
  while (job.done != job.count) {
    const std::shared_ptr<Job> open = OpenJob();
    if (!open) {
      jobDone_.wait(lock, [&job] { return job.done == job.count; });
      break;
    }
    lock.unlock();
    RunOneChunk(*open);
    lock.lock();
  }
  lock.unlock();
  std::vector<std::exception_ptr> errors = std::move(job.errors);
  handle.job_.reset();
  handle.team_ = nullptr;
  return errors;
}

inline void WorkTeam::Drop(Job& job) {
  const std::size_t taken = job.next.exchange(job.count);
  if (taken < job.count &&
      job.done.fetch_add(job.count - taken) + (job.count - taken) == job.count) {
    { const std::lock_guard lock(mutex_); }
    jobDone_.notify_all();
  }
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [&job] { return job.done == job.count; });
}

}  // namespace tavren
