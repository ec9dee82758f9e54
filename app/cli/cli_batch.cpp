/*
 * Registers the batch subcommand and, in its callback, turns the options into one call of
 * RunBatch. Settings, the places file and its header are checked in that order before the output
 * folder is made, so bad input leaves nothing behind. Rows are then pulled through a byte source
 * and a PlacesReader as the workers ask for them. Reports and progress come back on the calling
 * thread, which alone touches the tallies and the progress bar; the byte count is atomic because
 * the workers move it on. A failed row or an unreadable rest of the file ends in a ReportedFailure
 * that carries the summary.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/batch.h"
#include "app/cli/cli_commands.h"
#include "app/cli/cli_generate.h"
#include "app/generation.h"
#include "datafile/internal/descriptor.h"
#include "datafile/layout.h"
#include "datafile/threads.h"

namespace tavren {

namespace {

namespace fs = std::filesystem;

// The places file, open, with its size when it is a regular file. Refused
// when it is a folder, or a regular file beyond the limit, before any row.
struct PlacesInput {
  Descriptor File;
  // Empty for a pipe or a device; the progress line then has no bar and no time left.
  std::optional<std::size_t> Size;
};

PlacesInput OpenPlacesFile(const std::string& path, const PlacesLimits& limits) {
  PlacesInput input{Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), std::nullopt};
  struct stat info {};
  // When the open fails the fstat is skipped, so errno still belongs to the call that failed.
  if (!input.File || ::fstat(input.File.Get(), &info) != 0) {
    throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
  }
  // Opening a folder for reading succeeds, so without this test the refusal would come only from
  // the first read.
  if (S_ISDIR(info.st_mode)) throw std::runtime_error("cannot read " + path + ": a folder");
  if (S_ISREG(info.st_mode)) {
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > limits.FileBytes) {
      // A stream gives one decimal where std::to_string would give six: 70000000 bytes are shown
      // as 66.8 MiB.
      std::ostringstream shown;
      shown.precision(1);
      shown << std::fixed << static_cast<double>(size) / (1 << 20);
      throw std::runtime_error("cannot read " + path + ": " + shown.str() +
                               " MiB, more than a places file may hold (" +
                               std::to_string(limits.FileBytes >> 20) + " MiB)");
    }
    input.Size = size;
  }
  return input;
}

std::string Places(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " place" : " places");
}

// Rounds to whole seconds before splitting, so that 59.6 becomes "1 min 0 s" and not "60 s".
// Minutes are not folded into hours: 7200 gives "120 min 0 s".
std::string Duration(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  if (s < 60) return std::to_string(s) + " s";
  return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

// One line on a terminal, redrawn in place: "[#####-----] 412/1000 places,
// 530/s, 1 s left".
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& out) : out_(out) {}

  // `part`: how much of the places file is read, when that is known.
  void Draw(std::size_t done, std::optional<double> part) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    constexpr std::size_t Width = 30;
    std::string line = "\r";
    if (part) {
      // The clamp keeps Width - filled from wrapping around, as both are unsigned. A part of 0.412
      // fills 12 of the 30 cells, the fraction being cut off.
      const auto filled = static_cast<std::size_t>(std::clamp(*part, 0.0, 1.0) * Width);
      line += "[" + std::string(filled, '#') + std::string(Width - filled, '-') + "] ";
    }
    line += Places(done);
    if (done > 0 && elapsed > 0) {
      line += ", " + std::to_string(static_cast<long>(done / elapsed + 0.5)) + "/s";
      // Takes the rest of the file to go at the pace so far: a quarter read in 10 s leaves 10 *
      // 0.75 / 0.25 = 30 s. A part of 0 would divide by zero.
      if (part && *part > 0) line += ", " + Duration(elapsed * (1 - *part) / *part) + " left";
    }
    // The escape erases what a longer line before it left at the right; the flush is needed
    // because no newline is written.
    out_ << line << "\033[K" << std::flush;
    shown_ = true;
  }

  void Clear() {
    // Does nothing when no bar is on the screen, so it can be called before each message and again
    // at the end.
    if (shown_) out_ << "\r\033[K" << std::flush;
    shown_ = false;
  }

 private:
  std::ostream& out_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool shown_ = false;
};

// Standard error on a terminal that can redraw a line.
bool IsTerminal(const std::ostream& stream) {
  const char* term = std::getenv("TERM");
  // The address is compared because isatty looks at the process's own standard error, which says
  // nothing about another stream a caller of RunCli passes. An unset TERM counts as able to
  // redraw.
  return &stream == &std::cerr && ::isatty(STDERR_FILENO) == 1 &&
         !(term != nullptr && std::string_view(term) == "dumb");
}

int MachineCores() { return static_cast<int>(UsableCores()); }

}  // namespace

void AddBatchCommand(CLI::App& app, const CliStreams& streams) {
  struct Options {
    std::string Places, OutputDir;
    GenerateOptions Common;
    // 0 stands for "not given": the range check refuses a typed 0, and the callback puts the
    // usable cores in its place.
    int Jobs = 0;
    bool Quiet = false;
  };
  // Shared with the callback, since CLI11 writes into these fields and runs the callback during
  // the parse, after this function has returned.
  auto o = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "batch", "Write the data file of every place of a CSV file, each in a folder of its own");
  // The limits in this text are typed by hand, while the ones enforced come from PlacesLimits, so
  // the two must change together. The literals are split after the byte escapes because the "c"
  // that follows would be read as one more hex digit.
  cmd->footer(
      "PLACES is a CSV file with a header row naming its columns: name, then latitude,\n"
      "longitude and zone (texts as generate takes them), or tz (a zone of the tz\n"
      "database, as generate --tz), or both; optional from, to, dst1, dst2 and method\n"
      "(reference or precise, as generate --method). An empty cell is a setting not\n"
      "given. For example:\n"
      "\n"
      "    name,latitude,longitude,zone\n"
      "    Barcelona,41 23 N,2 11 E,+1\n"
      "    \"Sydney, NSW\",33 52 S,151 12 E,+10\n"
      "\n"
      "    name,tz\n"
      "    Madrid,Europe/Madrid\n"
      "\n"
      "Each place gets DIR/NAME/" +
      std::string(DataFileName) +
      ", the file generate writes for it alone.\n"
      "A name must be a plain folder name (no \"/\", no control byte, no start of \".\"\n"
      "or \"-\", at most 255 bytes) and differ from the others in more than case (each\n"
      "letter compared in lower case, as Unicode maps it: \"\xC3\x89"
      "cole\" and \"\xC3\xA9"
      "cole\" are one\n"
      "name). A bad row is reported as PLACES:LINE: problem and skipped; the others\n"
      "are still written. PLACES may hold up to 64 MiB, a row up to 64 KiB; the rows\n"
      "are read as they are run. Only regular files inside DIR are written: a symbolic\n"
      "link at a place's folder or file is refused. Exit code 0 when every place was\n"
      "written, 1 when a row failed, 2 for bad usage.\n\n" +
      Examples({"tavren-cli batch places.csv --output-dir places",
                "tavren-cli batch places.csv --output-dir places --method precise --quiet"}));
  cmd->add_option("PLACES", o->Places, "CSV file of the places, one a row")
      ->required()
      ->type_name("FILE");
  cmd->add_option("--output-dir", o->OutputDir,
                  "Folder that receives a folder a place (made when missing)")
      ->required()
      ->type_name("DIR");
  cmd->add_option(
      "--from", o->Common.From,
      "First day of the rows without a from, 2024-12-21 or 21-Dec-2024 (default today)");
  cmd->add_option("--to", o->Common.To,
                  "Last day of the rows without a from or to (default one year after the first)");
  cmd->add_option(
         "--jobs,-j", o->Jobs,
         "Places run at the same time, 1 to 4096 (default: the cores this process may run on)")
      ->check(CLI::Range(1, 4096).description(""));
  AddMethodOption(*cmd, o->Common);
  AddBlockFlags(*cmd, o->Common);
  cmd->add_flag("-q,--quiet", o->Quiet,
                "Report only the rows that failed: no notes on what a tz filled, no warnings");
  cmd->callback([o, streams] {
    if (o->OutputDir.empty()) throw UsageError("--output-dir: the path is empty");
    // Today is read once, here, so that every row and thread sees the same one.
    const GenerationSettings defaults = DefaultGenerationSettings();
    // The command's own dates are refused as generate refuses them, before any row.
    {
      std::vector<std::string> none;
      // Called only for what it throws; the settings and notes it yields are dropped.
      SettingsFrom(o->Common, defaults, none);
    }
    const PlacesLimits limits;
    PlacesInput input = OpenPlacesFile(o->Places, limits);
    // Borrowed from `input`, which has to outlive the source, the reader and the whole batch.
    const int fd = input.File.Get();
    const ByteSource source = [&](char* buffer, std::size_t size) -> std::size_t {
      for (;;) {
        // A result of 0 is the end of the file and a short read is passed on as it is; only a read
        // interrupted by a signal is tried again.
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) {
          throw std::runtime_error("cannot read " + o->Places + ": " + std::strerror(errno));
        }
      }
    };
    const auto located = [&](const PlacesFileError& e) {
      return o->Places + ":" + std::to_string(e.Line()) + ": " + e.what();
    };
    // Optional so that it can be built inside the try block and still live on for the batch.
    std::optional<PlacesReader> reader;
    try {
      reader.emplace(source, o->Common, limits);
    } catch (const PlacesFileError& e) {
      throw ReportedFailure(located(e));
    }
    std::error_code ec;
    fs::create_directories(o->OutputDir, ec);
    // With the error code in place of an exception the message can name the folder; the second
    // test also refuses a path that exists but is no folder.
    if (ec || !fs::is_directory(o->OutputDir)) {
      throw std::runtime_error("cannot make the folder " + o->OutputDir +
                               (ec ? ": " + ec.message() : ""));
    }

    std::optional<ProgressBar> bar;
    if (IsTerminal(streams.err)) bar.emplace(streams.err);
    std::size_t written = 0, failed = 0;
    std::atomic<std::size_t> bytesRead{0};
    BatchSource rows;
    rows.Next = [&] {
      std::optional<BatchRow> row = reader->Next();
      // Runs on whichever thread takes the row. RunBatch calls Next on one thread at a time, so
      // the reader needs no lock of its own, but OnProgress reads the count at any moment.
      bytesRead = reader->BytesRead();
      return row;
    };
    rows.MayUseZones = reader->HasTzColumn();
    BatchListener listener;
    listener.OnReport = [&](const BatchReport& report) {
      (report.Written ? written : failed) += 1;
      // --quiet silences the notes of rows that were written, not the problem of a row that
      // failed.
      if (report.Messages.empty() || (report.Written && o->Quiet)) return;
      if (bar) bar->Clear();
      for (const std::string& message : report.Messages) {
        streams.err << o->Places << ":" << report.Line << ": " << message << "\n";
      }
    };
    if (bar) {
      listener.OnProgress = [&](std::size_t done) {
        std::optional<double> part;
        // Measures the bytes read, not the rows done, as the number of rows is unknown until the
        // end; it runs a little ahead of the finished places. An empty file is left out to avoid
        // dividing by zero.
        if (input.Size && *input.Size > 0) part = static_cast<double>(bytesRead) / *input.Size;
        bar->Draw(done, part);
      };
    }
    // A file that goes on past its limit stops the batch after the rows read.
    std::optional<std::string> unread;
    try {
      RunBatch(rows, o->OutputDir, defaults, o->Jobs > 0 ? o->Jobs : MachineCores(), listener);
    } catch (const PlacesFileError& e) {
      // Kept for later instead of thrown here, so that the bar is cleared first and the summary
      // still counts the rows that were done.
      unread = located(e);
    }
    if (bar) bar->Clear();
    if (unread) streams.err << *unread << "\n";

    const std::string summary =
        Places(written) + " written to " + o->OutputDir + ", " + std::to_string(failed) + " failed";
    // On failure the summary travels in the exception to standard error with exit code 1; standard
    // output gets it only when no row failed.
    if (failed > 0 || unread) throw ReportedFailure(summary);
    streams.out << summary << "\n";
  });
}

}  // namespace tavren
