// The astronomy hot paths over a year of days at 41 23 N, 2 11 E. Each
// iteration is one call, so the reported time is the time per call.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "astronom/bodies.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "astronom/sun.h"
#include "precise/sky.h"

namespace {

using namespace tavren;

// The days, suns and observers are prepared before the timed loops, which walk them by index, so
// an iteration pays for the call under test and not for its inputs. The sky benchmark instead
// builds its object inside the loop, because the building is what it measures. Results go through
// DoNotOptimize, or the compiler could drop the calls.
constexpr DayNumber FirstDay = 9122.5;  // 2024 December 21, 12h UT
constexpr int Days = 366;
constexpr Int16 Zone = 1;

std::vector<DayNumber> YearOfDays() {
  std::vector<DayNumber> days;
  // Whole-day steps keep the hour at 12h UT, from 9122.5 to 9122.5 + 365 = 9487.5.
  for (int i = 0; i < Days; ++i) days.push_back(FirstDay + i);
  return days;
}

// Entry i belongs to days[i]; BM_BodyPositionOf pairs them by index.
std::vector<BodyPosition> SunsOf(const std::vector<DayNumber>& days) {
  std::vector<BodyPosition> suns;
  for (DayNumber d : days) suns.push_back(SunPosition(d));
  return suns;
}

// An observer holds for one moment, so each day needs its own, in the same order as `days`.
std::vector<Observer> ObserversOf(const std::vector<DayNumber>& days) {
  std::vector<Observer> observers;
  for (DayNumber d : days)
    observers.push_back(MakeObserver(d, {ArcMinutes(41, 23), ArcMinutes(2, 11)}));
  return observers;
}

void BM_SunPosition(benchmark::State& state) {
  const std::vector<DayNumber> days = YearOfDays();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SunPosition(days[i]));
    // The library chooses the iteration count, which can pass 366: after index 365 the year starts
    // again.
    if (++i == days.size()) i = 0;
  }
}
BENCHMARK(BM_SunPosition);

void BM_BodyPositionOf(benchmark::State& state) {
  const Body body = static_cast<Body>(state.range(0));
  const std::vector<DayNumber> days = YearOfDays();
  const std::vector<BodyPosition> suns = SunsOf(days);
  std::size_t i = 0;
  for (auto _ : state) {
    // The Sun's place comes from the table, so its cost stays out of this time.
    benchmark::DoNotOptimize(BodyPositionOf(body, days[i], suns[i], -1));
    if (++i == days.size()) i = 0;
  }
}
BENCHMARK(BM_BodyPositionOf)->ArgName("body")->Arg(Moon)->Arg(Saturn);

void BM_ComputeDayEvents(benchmark::State& state) {
  const Body body = static_cast<Body>(state.range(0));
  const std::vector<DayNumber> days = YearOfDays();
  const std::vector<Observer> observers = ObserversOf(days);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeDayEvents(days[i], body, observers[i], Zone));
    if (++i == days.size()) i = 0;
  }
}
BENCHMARK(BM_ComputeDayEvents)->ArgName("body")->Arg(Sun)->Arg(Moon);

// The precise method's sky over the year, on one thread: the Sun's places
// (and the Moon's) it interpolates between.
void BM_PreciseSkyOfAYear(benchmark::State& state) {
  const auto bodies = static_cast<precise::SkyBodies>(state.range(0));
  for (auto _ : state) {
    // The range is 9121.5 to 9489.5, one day before the first day and two past the last.
    const precise::Sky sky(FirstDay - 1, FirstDay + Days + 1, bodies);
    benchmark::DoNotOptimize(sky.Vector(Sun, FirstDay));
  }
}
BENCHMARK(BM_PreciseSkyOfAYear)
    ->ArgName("moon")
    ->Arg(static_cast<int>(precise::SkyBodies::Sun))
    ->Arg(static_cast<int>(precise::SkyBodies::SunAndMoon))
    ->Unit(benchmark::kMillisecond);

}  // namespace
