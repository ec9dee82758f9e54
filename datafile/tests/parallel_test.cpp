// Days computed on several threads: every item once, failures at their own
// index, and block writers whose bytes and first error do not depend on the
// thread count.
#include "datafile/internal/parallel.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "datafile/moon_block.h"
#include "datafile/signs_block.h"
#include "datafile/sun_block.h"
#include "testing/reference_settings.h"

namespace tavren {
namespace {

using namespace std::chrono;

TEST(ParallelFor, EveryItemOnceAndEachFailureAtItsIndex) {
  for (const unsigned threads : {1u, 3u, 8u}) {
    constexpr std::size_t Count = 1000;
    std::vector<std::atomic<int>> calls(Count);
    // Each item worth a helper, so that every thread is started.
    const auto errors = ParallelFor(Count, threads, MicrosecondsPerHelper, [&](std::size_t i) {
      ++calls[i];
      if (i % 97 == 5) throw std::runtime_error(std::to_string(i));
    });
    ASSERT_EQ(errors.size(), Count);
    for (std::size_t i = 0; i < Count; ++i) {
      EXPECT_EQ(calls[i], 1) << "item " << i << ", " << threads << " threads";
      if (i % 97 == 5) {
        ASSERT_TRUE(errors[i]) << i;
        try {
          std::rethrow_exception(errors[i]);
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(e.what(), std::to_string(i));
        }
      } else {
        EXPECT_FALSE(errors[i]) << i;
      }
    }
  }
}

TEST(WorkTeam, JobsShareTheTeamAndADroppedJobStopsCleanly) {
  WorkTeam team(4);
  constexpr std::size_t Count = 2000;
  std::vector<std::atomic<int>> first(Count), second(Count), third(Count);
  auto a = team.Add(Count, MicrosecondsPerHelper, [&](std::size_t i) { ++first[i]; });
  auto b = team.Add(Count, MicrosecondsPerHelper, [&](std::size_t i) { ++second[i]; });
  auto c = team.Add(Count, MicrosecondsPerHelper, [&](std::size_t i) { ++third[i]; });
  b = WorkTeam::JobHandle();  // dropped: what ran, ran once; nothing runs after
  int secondRuns = 0;
  for (const auto& n : second) {
    EXPECT_LE(n, 1);
    secondRuns += n;
  }
  EXPECT_TRUE(c.Wait()[Count - 1] == nullptr);
  EXPECT_TRUE(a.Wait()[0] == nullptr);
  for (std::size_t i = 0; i < Count; ++i) {
    EXPECT_EQ(first[i], 1) << i;
    EXPECT_EQ(third[i], 1) << i;
  }
  int secondRunsLater = 0;
  for (const auto& n : second) secondRunsLater += n;
  EXPECT_EQ(secondRunsLater, secondRuns);
  EXPECT_TRUE(a.Wait().empty());  // waited already
}

// The threads a process runs, itself included.
std::size_t ThreadsRunning() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++n;
  }
  return n;
}

TEST(WorkTeam, StartsAHelperOnlyForWorkThatPaysForIt) {
  const std::size_t before = ThreadsRunning();
  WorkTeam team(8);
  constexpr std::size_t Count = 500;
  std::vector<std::thread::id> ran(Count);
  const auto record = [&](std::size_t i) { ran[i] = std::this_thread::get_id(); };
  // Less than a helper's worth: the calling thread does it all.
  auto small = team.Add(Count, MicrosecondsPerHelper / Count - 1, record);
  EXPECT_EQ(ThreadsRunning(), before);
  small.Wait();
  for (const std::thread::id id : ran) EXPECT_EQ(id, std::this_thread::get_id());
  // Another job brings the queued work to two threads' worth: one helper.
  auto more = team.Add(Count, MicrosecondsPerHelper / Count + 1, record);
  EXPECT_EQ(ThreadsRunning(), before + 1);
  more.Wait();
}

TEST(ParallelFor, AnEmptyRangeCallsNothing) {
  const auto errors = ParallelFor(0, 8, 1, [](std::size_t) { FAIL(); });
  EXPECT_TRUE(errors.empty());
}

TEST(RunThreads, AllCoresIsTheMachineUpToTheCap) {
  EXPECT_GE(RunThreads(AllCores), 1u);
  EXPECT_LE(RunThreads(AllCores), DefaultMaxThreads);
  // 0 is AllCores itself; a count asked for is taken as it is, past the cap too.
  EXPECT_EQ(RunThreads(1), 1u);
  EXPECT_EQ(RunThreads(12), 12u);
}

// taskset and containers give a process fewer cores than the machine has.
TEST(RunThreads, AllCoresAreTheCoresThisProcessMayRunOn) {
  cpu_set_t all, one;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned onOne = UsableCores(), threadsOnOne = RunThreads(AllCores);
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(onOne, 1u);
  EXPECT_EQ(threadsOnOne, 1u);
  EXPECT_EQ(UsableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
}

// The block's bytes, or the message of its error.
std::string Written(const std::function<void(DataFile&)>& write) {
  DataFile file = DataFile::InMemory();
  try {
    write(file);
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  return file.Contents();
}

TEST(BlockWriters, TheThreadCountChangesNoByteAndNoError) {
  struct Case {
    const char* name;
    testing::PlaceAndZone place;
    year_month_day start, end;
  };
  // At 87 N the Moon's iteration does not settle on 7 March 2000 and later
  // days: those days come from the search, on whichever thread.
  const Case cases[] = {
      {"Barcelona, three years", testing::Barcelona, 2024y / December / 21, 2027y / December / 21},
      {"87 N, an unsettled moonrise",
       {{ArcMinutes(87, 0), 0}, 0},
       2000y / March / 1,
       2000y / July / 1},
      {"72 N, polar day and night",
       {{ArcMinutes(72, 0), -ArcMinutes(20, 0)}, -1},
       1990y / January / 1,
       1992y / January / 1},
  };
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings(c.place);
    s.StartDate = c.start;
    s.EndDate = c.end;
    for (const unsigned threads : {2u, 8u}) {
      const std::string at = std::string(c.name) + ", " + std::to_string(threads) + " threads";
      EXPECT_EQ(Written([&](DataFile& f) { WriteSunBlock(f, s, threads); }),
                Written([&](DataFile& f) { WriteSunBlock(f, s, 1); }))
          << at;
      EXPECT_EQ(Written([&](DataFile& f) { WriteSignsBlock(f, s, threads); }),
                Written([&](DataFile& f) { WriteSignsBlock(f, s, 1); }))
          << at;
      EXPECT_EQ(Written([&](DataFile& f) { WriteMoonBlock(f, s, true, threads); }),
                Written([&](DataFile& f) { WriteMoonBlock(f, s, true, 1); }))
          << at;
    }
  }
  GenerationSettings polar = testing::ReferenceSettings({{ArcMinutes(87, 0), 0}, 0});
  polar.StartDate = 2000y / March / 1;
  polar.EndDate = 2000y / July / 1;
  EXPECT_EQ(Written([&](DataFile& f) { WriteMoonBlock(f, polar, true, 8); }).substr(0, 6),
            ";MOONS");
}

}  // namespace
}  // namespace tavren
