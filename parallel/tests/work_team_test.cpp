// Items computed on a team: every item once, failures at their own index, jobs
// that share the team, and helpers started only for work that pays for them.
#include "parallel/work_team.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavren {
namespace {

// Items each worth a helper, so that every thread of a team is started.
constexpr double Long = 1000 * HelperMicroseconds;

TEST(ParallelFor, EveryItemOnceAndEachFailureAtItsIndex) {
  for (const unsigned threads : {1u, 3u, 8u}) {
    constexpr std::size_t Count = 1000;
    std::vector<std::atomic<int>> calls(Count);
    const auto errors = ParallelFor(Count, threads, Long, [&](std::size_t i) {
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

TEST(ParallelFor, AnEmptyRangeCallsNothing) {
  const auto errors = ParallelFor(0, 8, 1, [](std::size_t) { FAIL(); });
  EXPECT_TRUE(errors.empty());
}

// Run passes on the failure a loop over the items in order would stop at,
// whichever thread met which failure first.
TEST(WorkTeam, RunRethrowsTheFirstFailureByIndex) {
  for (const unsigned threads : {1u, 4u}) {
    WorkTeam team(threads);
    std::vector<std::atomic<int>> calls(400);
    try {
      team.Run(calls.size(), Long, [&](std::size_t i) {
        ++calls[i];
        if (i == 123 || i == 350) throw std::runtime_error(std::to_string(i));
      });
      ADD_FAILURE() << "no failure passed on, " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "123") << threads << " threads";
    }
    for (const auto& n : calls) EXPECT_EQ(n, 1) << threads << " threads";
  }
}

TEST(WorkTeam, JobsShareTheTeamAndADroppedJobStopsCleanly) {
  WorkTeam team(4);
  constexpr std::size_t Count = 2000;
  std::vector<std::atomic<int>> first(Count), second(Count), third(Count);
  auto a = team.Add(Count, Long, [&](std::size_t i) { ++first[i]; });
  auto b = team.Add(Count, Long, [&](std::size_t i) { ++second[i]; });
  auto c = team.Add(Count, Long, [&](std::size_t i) { ++third[i]; });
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

// Work announced ahead starts its helpers at once, as many as it is worth and
// the team holds; a dismissed team starts none.
TEST(WorkTeam, ExpectedWorkStartsItsHelpersBeforeItsJobs) {
  const std::size_t before = ThreadsRunning();
  {
    WorkTeam team(8);
    team.Expect(1.9 * HelperMicroseconds);  // short of two threads' worth
    EXPECT_EQ(ThreadsRunning(), before);
    team.Expect(6 * HelperMicroseconds);  // three threads' worth
    EXPECT_EQ(ThreadsRunning(), before + 2);
    team.Expect(Long);
    EXPECT_EQ(ThreadsRunning(), before + 7);
  }
  WorkTeam dismissed(8);
  dismissed.Dismiss();
  dismissed.Expect(Long);
  EXPECT_EQ(ThreadsRunning(), before);
}

TEST(WorkTeam, StartsAHelperOnlyForWorkThatPaysForItAndThenKeepsIt) {
  const std::size_t before = ThreadsRunning();
  WorkTeam team(8);
  constexpr std::size_t Count = 500;
  std::vector<std::thread::id> ran(Count);
  const auto record = [&](std::size_t i) { ran[i] = std::this_thread::get_id(); };
  // Short of two threads' worth (2 HelperMicroseconds): the calling thread
  // does it all.
  const double item = 2 * HelperMicroseconds / Count;
  auto small = team.Add(Count, 0.9 * item, record);
  EXPECT_EQ(ThreadsRunning(), before);
  small.Wait();
  for (const std::thread::id id : ran) EXPECT_EQ(id, std::this_thread::get_id());
  // Jobs one after another, each short of two threads' worth, however much
  // they come to together: still no helper.
  for (int job = 0; job < 10; ++job) team.Run(Count, 0.9 * item, record);
  EXPECT_EQ(ThreadsRunning(), before);
  // Two such jobs queued together, two threads' worth but not three's
  // (6 HelperMicroseconds): one helper. (Each job has slots of its own.)
  const auto nothing = [](std::size_t) {};
  auto first = team.Add(Count, 0.9 * item, record);
  auto second = team.Add(Count, 0.9 * item, nothing);
  EXPECT_EQ(ThreadsRunning(), before + 1);
  second.Wait();
  first.Wait();
  // The team's helpers serve every later job: the team never grows past its
  // size, nor starts a thread again for work that its helpers take.
  for (int job = 0; job < 20; ++job) team.Run(Count, Long, record);
  EXPECT_EQ(ThreadsRunning(), before + 7);
  // Dismissed, the team starts nothing more: a later job, however long, runs
  // whole on the thread that waits for it.
  team.Dismiss();
  std::fill(ran.begin(), ran.end(), std::thread::id());
  team.Run(Count, Long, record);
  for (const std::thread::id id : ran) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_LE(ThreadsRunning(), before + 7);
}

}  // namespace
}  // namespace tavren
