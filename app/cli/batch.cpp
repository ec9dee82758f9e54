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
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/generation.h"
#include "app/zones/tz_rules.h"
#include "datafile/datafile.h"
#include "datafile/ending_signals.h"
#include "datafile/file_writer.h"
#include "datafile/layout.h"
#include "datafile/parallel.h"

namespace tavren {

namespace fs = std::filesystem;

namespace {

// The refusals of a row name its columns.
constexpr SettingNames ColumnSettingNames{"latitude", "longitude", "zone", "from",  "to",
                                          "dst1",     "dst2",      "tz",   "method"};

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
        SettingsFrom(row.Options, defaults, tzNotes, ColumnSettingNames);
    for (const std::string& note : tzNotes) notes.push_back("tz " + *row.Options.Tz + ": " + note);
    // The whole file first, so that a row whose run fails leaves no folder.
    DataFile file = DataFile::InMemory();
    const GenerationResult result = WriteDataFile(
        file, settings,
        [&notes](const SignSearchFailure& f) { notes.push_back(SignFailureNote(f)); }, threads);
    const fs::path place = outputPath / row.Name;
    bool made = false;
    const Descriptor folder = OpenPlaceFolder(output, row, place, made);
    try {
      ReplaceFileIn(folder.Get(), std::string(DataFileName), file.Contents(), place / DataFileName);
    } catch (...) {
      if (made) ::unlinkat(output, row.Name.c_str(), AT_REMOVEDIR);
      throw;
    }
    for (const std::string& warning : result.Warnings) notes.push_back("warning: " + warning);
    report.Written = true;
    report.Messages = std::move(notes);
  } catch (const std::exception& e) {
    report.Messages = {e.what()};
  }
  return report;
}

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
  const Descriptor output(::open(outputFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!output) {
    throw std::runtime_error("cannot open the folder " + outputFolder.string() + ": " +
                             std::strerror(errno));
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
      reports[i] = RunRow(rows[i], output.Get(), outputFolder, defaults, innerThreads);
      {
        const std::lock_guard lock(mutex);
        done[i] = 1;
        ++ran;
      }
      changed.notify_one();
    }
  };

  // Before the workers start, and gone only after them: they inherit the mask,
  // and a signal for the process would otherwise go to any of them and end the
  // program while another one's temporary file has a name. This thread looks
  // for them instead.
  EndingSignalsHeld signals;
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
      signals.Release();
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
