// The threads a run may take, and block writers whose bytes and first error
// do not depend on the thread count.
#include "datafile/threads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <functional>
#include <string>

#include "datafile/moon_block.h"
#include "datafile/signs_block.h"
#include "datafile/sun_block.h"
#include "testing/reference_settings.h"

namespace tavren {
namespace {

using namespace std::chrono;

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
