#include "app/cli/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/generation.h"
#include "app/zones/tz_rules.h"
#include "datafile/datafile.h"
#include "datafile/file_writer.h"
#include "datafile/internal/descriptor.h"
#include "datafile/internal/ending_signals.h"
#include "datafile/internal/replace_file.h"
#include "datafile/layout.h"
#include "datafile/threads.h"

namespace tavren {

namespace fs = std::filesystem;

namespace {

// The refusals of a row name its columns.
constexpr SettingNames ColumnSettingNames{"latitude", "longitude", "zone", "from",   "to",
                                          "dst1",     "dst2",      "tz",   "method", "place"};

// The place's folder right inside the output folder, made when missing; a
// link there is refused, as it would lead the file out of the output folder.
// `made` tells whether this call made it.
Descriptor OpenPlaceFolder(int output, const BatchRow& row, const fs::path& place, bool& made) {
  made = ::mkdirat(output, row.Name.c_str(), 0777) == 0;
  if (!made && errno != EEXIST) {
    throw std::runtime_error("cannot make the folder " + place.string() + ": " +
                             std::strerror(errno));
  }
  Descriptor folder(
      ::openat(output, row.Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder) return folder;
  const int error = errno;
  struct stat info {};
  if (::fstatat(output, row.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) {
      throw std::runtime_error(place.string() + " is a symbolic link, not a folder of its own");
    }
    if (!S_ISDIR(info.st_mode))
      throw std::runtime_error(place.string() + " is a file, not a folder");
  }
  throw std::runtime_error("cannot open the folder " + place.string() + ": " +
                           std::strerror(error));
}

BatchReport RunRow(const BatchRow& row, int output, const fs::path& outputPath,
                   const GenerationSettings& defaults, unsigned threads) {
  BatchReport report;
  report.Line = row.Line;
  std::vector<std::string> notes;
  try {
    std::vector<std::string> tzNotes;
    const GenerationSettings settings =
        SettingsFrom(row.Options, defaults, tzNotes, ColumnSettingNames, &notes);
    const std::string source =
        row.Options.Place ? "place " + *row.Options.Place : "tz " + row.Options.Tz.value_or("");
    for (const std::string& note : tzNotes) notes.push_back(source + ": " + note);
    // The whole file first, so that a row whose run fails leaves no folder.
    DataFile file = DataFile::InMemory();
    const GenerationResult result = WriteDataFile(file, settings, threads);
    const fs::path place = outputPath / row.Name;
    bool made = false;
    const Descriptor folder = OpenPlaceFolder(output, row, place, made);
    try {
      ReplaceFileIn(folder.Get(), std::string(DataFileName), file.Contents(), place / DataFileName);
    } catch (...) {
      if (made) ::unlinkat(output, row.Name.c_str(), AT_REMOVEDIR);
      throw;
    }
    for (const SignSearchFailure& failure : result.SignFailures)
      notes.push_back(SignFailureNote(failure));
    for (const std::string& warning :
         WarningsWithRemedy(result, "--method precise (or a method column)"))
      notes.push_back("warning: " + warning);
    report.Written = true;
    report.Messages = std::move(notes);
  } catch (const std::exception& e) {
    report.Messages = {e.what()};
  }
  return report;
}

}  // namespace

BatchTotals RunBatch(const BatchSource& source, const fs::path& outputFolder,
                     const GenerationSettings& defaults, int jobs, const BatchListener& listener) {
  const Descriptor output(::open(outputFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!output) {
    throw std::runtime_error("cannot open the folder " + outputFolder.string() + ": " +
                             std::strerror(errno));
  }
  // Before the threads, so that they share one loaded database.
  if (source.MayUseZones) LoadZoneDatabase();

  // Guarded by `mutex`: the rows read and not yet taken (only the first few,
  // read ahead to learn whether there are fewer places than jobs), whether the
  // rows have ended (or why not), and the reports that wait for the ones
  // before them. A row's number is its place in the file's order.
  std::mutex mutex;
  std::condition_variable done, room;
  std::deque<BatchRow> ahead;
  bool ended = false;
  std::exception_ptr unreadable;
  std::size_t taken = 0;  // rows numbered
  std::map<std::size_t, BatchReport> waiting;
  std::size_t reported = 0;

  const std::size_t wanted = static_cast<std::size_t>(std::max(jobs, 1));
  const auto fromSource = [&]() -> std::optional<BatchRow> {
    if (ended) return std::nullopt;
    try {
      if (std::optional<BatchRow> row = source.Next()) return row;
    } catch (...) {
      unreadable = std::current_exception();
    }
    ended = true;
    return std::nullopt;
  };
  const auto read = [&]() -> std::optional<BatchRow> {  // with the lock held
    if (ahead.empty()) return fromSource();
    BatchRow row = std::move(ahead.front());
    ahead.pop_front();
    return row;
  };
  while (ahead.size() < wanted) {
    std::optional<BatchRow> row = fromSource();
    if (!row) break;
    ahead.push_back(std::move(*row));
  }

  // One thread a job, no more than there are places; only fewer places than
  // jobs leave a run threads of its own, no more than the usable cores.
  const std::size_t threads = std::min(wanted, std::max<std::size_t>(ahead.size(), 1));
  const auto innerThreads =
      static_cast<unsigned>(std::min<std::size_t>(wanted / threads, UsableCores()));
  // Rows done ahead of the first one not done wait here, up to a bound, so
  // that a slow place does not let the reports grow without end.
  const std::size_t window = 64 * threads;

  const auto worker = [&](std::stop_token stop) {
    for (;;) {
      std::size_t number = 0;
      std::optional<BatchRow> row;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stop.stop_requested() || taken < reported + window; });
        if (stop.stop_requested()) return;
        row = read();
        if (!row) {
          done.notify_one();
          return;
        }
        number = taken++;
      }
      BatchReport report;
      if (row->Problem.empty()) {
        report = RunRow(*row, output.Get(), outputFolder, defaults, innerThreads);
      } else {
        report.Line = row->Line;
        report.Messages = {row->Problem};
      }
      {
        const std::lock_guard lock(mutex);
        waiting.emplace(number, std::move(report));
      }
      done.notify_one();
    }
  };

  // Before the workers start, and gone only after them: they inherit the mask,
  // and a signal for the process would otherwise go to any of them and end the
  // program while another one's temporary file has a name. This thread looks
  // for them instead.
  EndingSignalsHeld signals;
  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (std::size_t t = 0; t < threads && !ahead.empty(); ++t) {
    try {
      workers.emplace_back(worker);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones started do all the places.
      if (workers.empty()) throw;
      break;
    }
  }

  // The listener runs here, outside the lock, in line order.
  BatchTotals totals;
  auto lastProgress = std::chrono::steady_clock::now();
  for (;;) {
    std::vector<BatchReport> ready;
    bool finished = false;
    {
      std::unique_lock lock(mutex);
      done.wait_for(lock, std::chrono::milliseconds(100),
                    [&] { return waiting.contains(reported) || (ended && taken == reported); });
      for (auto next = waiting.find(reported); next != waiting.end();
           next = waiting.find(reported)) {
        ready.push_back(std::move(next->second));
        waiting.erase(next);
        ++reported;
      }
      finished = ended && ahead.empty() && taken == reported;
    }
    if (!ready.empty()) room.notify_all();
    if (signals.Pending()) {
      // The files being written are finished, the other places not begun.
      for (std::jthread& w : workers) w.request_stop();
      // Taken once, so that no worker is between its look at the stop and its wait.
      { const std::lock_guard lock(mutex); }
      room.notify_all();
      workers.clear();
      signals.Release();
      throw std::runtime_error("interrupted");
    }
    for (const BatchReport& report : ready) {
      (report.Written ? totals.Written : totals.Failed) += 1;
      if (listener.OnReport) listener.OnReport(report);
    }
    if (finished) break;
    const auto now = std::chrono::steady_clock::now();
    if (listener.OnProgress && now - lastProgress >= std::chrono::milliseconds(100)) {
      listener.OnProgress(totals.Written + totals.Failed);
      lastProgress = now;
    }
  }
  workers.clear();
  if (listener.OnProgress) listener.OnProgress(totals.Written + totals.Failed);
  if (unreadable) std::rethrow_exception(unreadable);
  return totals;
}

BatchTotals RunBatch(const std::vector<BatchRow>& rows, const fs::path& outputFolder,
                     const GenerationSettings& defaults, int jobs, const BatchListener& listener) {
  std::size_t next = 0;
  BatchSource source;
  source.Next = [&]() -> std::optional<BatchRow> {
    if (next == rows.size()) return std::nullopt;
    return rows[next++];
  };
  source.MayUseZones = std::any_of(rows.begin(), rows.end(), [](const BatchRow& row) {
    return row.Problem.empty() && row.Options.Tz.has_value();
  });
  return RunBatch(source, outputFolder, defaults, jobs, listener);
}

}  // namespace tavren
