#include "app/cli/batch.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/generation.h"
#include "app/zones/tz_rules.h"
#include "datafile/layout.h"
#include "datafile/parallel.h"

namespace tavren {

namespace fs = std::filesystem;

namespace {

// The refusals of a row name its columns.
constexpr SettingNames ColumnSettingNames{"latitude", "longitude", "zone", "from",
                                          "to",       "dst1",      "dst2", "tz"};

BatchReport RunRow(const BatchRow& row, const fs::path& folder, const GenerationSettings& defaults,
                   unsigned threads) {
  BatchReport report;
  report.Line = row.Line;
  std::vector<std::string> notes;
  try {
    // Read and checked before the place's folder is made, so that a refused row
    // leaves none.
    std::vector<std::string> tzNotes;
    const GenerationSettings settings =
        SettingsFrom(row.Options, defaults, tzNotes, ColumnSettingNames);
    for (const std::string& note : tzNotes) notes.push_back("tz " + *row.Options.Tz + ": " + note);
    const fs::path place = folder / row.Name;
    std::error_code ec;
    // A link would lead the file out of the output folder.
    const fs::file_status status = fs::symlink_status(place, ec);
    if (fs::is_symlink(status)) {
      throw std::runtime_error(place.string() + " is a symbolic link, not a folder of its own");
    }
    if (fs::exists(status) && !fs::is_directory(status)) {
      throw std::runtime_error(place.string() + " is a file, not a folder");
    }
    fs::create_directory(place, ec);
    if (ec) {
      throw std::runtime_error("cannot make the folder " + place.string() + ": " + ec.message());
    }
    const GenerationResult result = RunGeneration(
        settings, place / DataFileName,
        [&notes](const SignSearchFailure& f) { notes.push_back(SignFailureNote(f)); }, threads);
    for (const std::string& warning : result.Warnings) notes.push_back("warning: " + warning);
    report.Written = true;
    report.Messages = std::move(notes);
  } catch (const std::exception& e) {
    report.Messages = {e.what()};
  }
  return report;
}

// The signals that end a program by default, held back from the batch's
// threads, which inherit the mask of the thread that starts them: a signal
// for the process would otherwise go to any of them and end the program while
// another one's temporary file has a name. The calling thread looks for them
// instead. Those its caller holds back already stay the caller's.
class EndingSignals {
  static constexpr int Ending[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

 public:
  EndingSignals() {
    sigemptyset(&held_);
    for (const int s : Ending) sigaddset(&held_, s);
    ::pthread_sigmask(SIG_BLOCK, &held_, &previous_);
    for (const int s : Ending) {
      if (sigismember(&previous_, s)) sigdelset(&held_, s);
    }
  }
  ~EndingSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // Whether one has come that does something. One ignored stays pending while
  // held back and goes once it is let through.
  bool Pending() const {
    sigset_t pending;
    if (::sigpending(&pending) != 0) return false;
    for (const int s : Ending) {
      struct sigaction action {};
      if (sigismember(&held_, s) && sigismember(&pending, s) &&
          ::sigaction(s, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
        return true;
      }
    }
    return false;
  }

  // Lets them through: one with its default action ends the program here.
  void Deliver() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t held_;
  sigset_t previous_;
};

}  // namespace

std::vector<BatchReport> RunBatch(const std::vector<BatchRow>& rows, const fs::path& outputFolder,
                                  const GenerationSettings& defaults, int jobs,
                                  const BatchListener& listener) {
  const std::size_t total = rows.size();
  std::vector<BatchReport> reports(total);
  std::vector<std::size_t> work;  // the rows to run
  bool anyTz = false;
  for (std::size_t i = 0; i < total; ++i) {
    reports[i].Line = rows[i].Line;
    if (rows[i].Problem.empty()) {
      work.push_back(i);
      anyTz = anyTz || rows[i].Options.Tz.has_value();
    } else {
      reports[i].Messages = {rows[i].Problem};
    }
  }
  // Before the threads, so that they share one loaded database.
  if (anyTz) LoadZoneDatabase();

  // Guarded by `mutex`: which rows are done and how many ran. A worker writes
  // its row's report before it marks the row done.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> done(total, 0);
  for (std::size_t i = 0; i < total; ++i) done[i] = !rows[i].Problem.empty();
  std::size_t ran = 0;

  // One thread a job, no more than there are places; only fewer places than
  // jobs leave a run threads of its own, no more than the usable cores.
  const std::size_t wanted = static_cast<std::size_t>(std::max(jobs, 1));
  const std::size_t threads = std::min(wanted, std::max<std::size_t>(work.size(), 1));
  const auto innerThreads =
      static_cast<unsigned>(std::min<std::size_t>(wanted / threads, UsableCores()));

  std::atomic<std::size_t> next{0};
  const auto worker = [&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      const std::size_t k = next.fetch_add(1);
      if (k >= work.size()) return;
      const std::size_t i = work[k];
      reports[i] = RunRow(rows[i], outputFolder, defaults, innerThreads);
      {
        const std::lock_guard lock(mutex);
        done[i] = 1;
        ++ran;
      }
      changed.notify_one();
    }
  };

  EndingSignals signals;  // before the workers start, and gone only after them
  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (std::size_t t = 0; t < threads && !work.empty(); ++t) {
    try {
      workers.emplace_back(worker);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones started do all the places.
      if (workers.empty()) throw;
      break;
    }
  }

  // The listener runs here, outside the lock, in line order.
  std::size_t reported = 0;
  auto lastProgress = std::chrono::steady_clock::now();
  while (reported < total) {
    std::size_t ready = reported, ranNow = 0;
    {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return done[reported] != 0; });
      while (ready < total && done[ready]) ++ready;
      ranNow = ran;
    }
    if (signals.Pending()) {
      // The files being written are finished, the other places not begun.
      for (std::jthread& w : workers) w.request_stop();
      workers.clear();
      signals.Deliver();
      throw std::runtime_error("interrupted");
    }
    for (; reported < ready; ++reported) {
      if (listener.OnReport) listener.OnReport(reports[reported]);
    }
    const auto now = std::chrono::steady_clock::now();
    if (listener.OnProgress && now - lastProgress >= std::chrono::milliseconds(100)) {
      listener.OnProgress(total - work.size() + ranNow, total);
      lastProgress = now;
    }
  }
  if (listener.OnProgress) listener.OnProgress(total, total);
  return reports;
}

}  // namespace tavren
