// The precise method's day events over a year of days on a sky prepared
// beforehand, at the reference place and at Tromso, where the Sun and the
// Moon stay up or down for days. Each iteration is the whole year.
#include <benchmark/benchmark.h>

#include <chrono>

#include "calendar/daynumber.h"
#include "precise/events.h"
#include "precise/sky.h"
#include "testing/reference_settings.h"

namespace {

using namespace std::chrono;
using namespace tavren;

constexpr year_month_day First = 2024y / December / 21;
constexpr int Days = 366;

const testing::PlaceAndZone& PlaceOf(const benchmark::State& state) {
  return state.range(0) == 0 ? testing::Barcelona : testing::Tromso;
}

precise::Location LocationOf(const testing::PlaceAndZone& p) {
  return {p.Place.LatitudeDegrees(), p.Place.LongitudeDegrees()};
}

const precise::Sky& YearSky() {
  static const precise::Sky sky(DayNumberOfDate(First) - 2, DayNumberOfDate(First) + Days + 2,
                                precise::SkyBodies::SunAndMoon);
  return sky;
}

year_month_day Day(int i) { return year_month_day{sys_days{First} + days{i}}; }

void BM_PreciseSunDayEvents(benchmark::State& state) {
  const precise::Sky& sky = YearSky();
  const testing::PlaceAndZone& place = PlaceOf(state);
  for (auto _ : state) {
    for (int i = 0; i < Days; ++i) {
      benchmark::DoNotOptimize(
          precise::SunDayEvents(sky, Day(i), LocationOf(place), place.ZoneHours));
    }
  }
}
BENCHMARK(BM_PreciseSunDayEvents)->ArgName("tromso")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreciseMoonDayEvents(benchmark::State& state) {
  const precise::Sky& sky = YearSky();
  const testing::PlaceAndZone& place = PlaceOf(state);
  for (auto _ : state) {
    for (int i = 0; i < Days; ++i) {
      benchmark::DoNotOptimize(
          precise::MoonDayEvents(sky, Day(i), LocationOf(place), place.ZoneHours));
    }
  }
}
BENCHMARK(BM_PreciseMoonDayEvents)
    ->ArgName("tromso")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
