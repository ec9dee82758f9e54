#include "datafile/internal/parallel.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace tavren {

unsigned UsableCores() {
#ifdef TAVREN_HELPER_THREADS
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
#else
  return 1;
#endif
}

unsigned RunThreads(unsigned requested) {
  if (requested != AllCores) return std::max(requested, 1u);
  return std::min(UsableCores(), DefaultMaxThreads);
}

struct WorkTeam::Job {
  Job(std::size_t n, std::size_t c, std::uint64_t s, std::function<void(std::size_t)> w)
      : count(n), chunk(c), sequence(s), work(std::move(w)), errors(n) {}

  const std::size_t count;
  const std::size_t chunk;
  const std::uint64_t sequence;  // order of Add
  const std::function<void(std::size_t)> work;
  std::atomic<std::size_t> next{0};  // first item not yet taken; may overshoot count
  std::atomic<std::size_t> done{0};  // items finished or dropped
  std::vector<std::exception_ptr> errors;
};

WorkTeam::JobHandle& WorkTeam::JobHandle::operator=(JobHandle&& other) noexcept {
  if (this != &other) {
    if (job_ && team_) team_->Drop(*job_);
    team_ = std::exchange(other.team_, nullptr);
    job_ = std::move(other.job_);
  }
  return *this;
}

WorkTeam::JobHandle::~JobHandle() {
  if (job_ && team_) team_->Drop(*job_);
}

std::vector<std::exception_ptr> WorkTeam::JobHandle::Wait() {
  if (!job_ || !team_) return {};
  return team_->Wait(*this);
}

WorkTeam::WorkTeam(unsigned threads) : size_(RunThreads(threads)) {}

WorkTeam::~WorkTeam() {
#ifdef TAVREN_HELPER_THREADS
  // A jthread asks its thread to stop and joins it; the stop wakes the wait
  // for work.
  helpers_.clear();
#endif
}

WorkTeam::JobHandle WorkTeam::Add(std::size_t count, std::size_t microsecondsPerItem,
                                  std::function<void(std::size_t)> work) {
  // Small chunks even out items of unequal cost; a chunk is still many times
  // the cost of taking it, and its slots share few cache lines with another's.
  const std::size_t chunk = std::max<std::size_t>(1, count / (size_ * 8));
  std::shared_ptr<Job> job;
  [[maybe_unused]] std::size_t queued = 0;  // helpers only where there are threads
  {
    const std::lock_guard lock(mutex_);
    job = std::make_shared<Job>(count, chunk, nextSequence_++, std::move(work));
    jobs_.push_back(job);
    queued = queuedMicroseconds_ += count * microsecondsPerItem;
  }
#ifdef TAVREN_HELPER_THREADS
  const std::size_t team = std::clamp<std::size_t>(queued / MicrosecondsPerHelper, 1, size_);
  try {
    while (helpers_.size() + 1 < team) {
      helpers_.emplace_back([this](std::stop_token stop) { HelperLoop(stop); });
    }
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and the waiting one do the work.
  }
  workAdded_.notify_all();
#endif
  JobHandle handle;
  handle.team_ = this;
  handle.job_ = std::move(job);
  return handle;
}

std::shared_ptr<WorkTeam::Job> WorkTeam::OpenJob(const Job* upTo) {
  const std::lock_guard lock(mutex_);
  std::erase_if(jobs_, [](const std::shared_ptr<Job>& j) { return j->next >= j->count; });
  if (jobs_.empty()) return nullptr;
  if (upTo != nullptr && jobs_.front()->sequence > upTo->sequence) return nullptr;
  return jobs_.front();
}

bool WorkTeam::RunOneChunk(Job& job) {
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
void WorkTeam::HelperLoop(std::stop_token stop) {
  while (!stop.stop_requested()) {
    // The list is looked at only to change jobs; the items of one are taken
    // without the lock.
    if (const std::shared_ptr<Job> job = OpenJob(nullptr)) {
      while (RunOneChunk(*job)) {
      }
      continue;
    }
    std::unique_lock lock(mutex_);
    workAdded_.wait(lock, stop, [this] {
      return std::any_of(jobs_.begin(), jobs_.end(),
                         [](const std::shared_ptr<Job>& j) { return j->next < j->count; });
    });
  }
}
#endif

std::vector<std::exception_ptr> WorkTeam::Wait(JobHandle& handle) {
  Job& job = *handle.job_;
  while (const std::shared_ptr<Job> open = OpenJob(&job)) {
    while (RunOneChunk(*open)) {
    }
  }
  {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [&job] { return job.done == job.count; });
  }
  std::vector<std::exception_ptr> errors = std::move(job.errors);
  handle.job_.reset();
  handle.team_ = nullptr;
  return errors;
}

void WorkTeam::Drop(Job& job) {
  const std::size_t taken = job.next.exchange(job.count);
  if (taken < job.count &&
      job.done.fetch_add(job.count - taken) + (job.count - taken) == job.count) {
    { const std::lock_guard lock(mutex_); }
    jobDone_.notify_all();
  }
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [&job] { return job.done == job.count; });
}

std::vector<std::exception_ptr> ParallelFor(std::size_t count, unsigned threads,
                                            std::size_t microsecondsPerItem,
                                            std::function<void(std::size_t)> work) {
  WorkTeam team(threads);
  WorkTeam::JobHandle job = team.Add(count, microsecondsPerItem, std::move(work));
  return team.Wait(job);
}

}  // namespace tavren
