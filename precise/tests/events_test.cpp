#include "precise/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calendar/daynumber.h"
#include "precise/day_source.h"
#include "testing/ephemeris.h"

namespace tavren::precise {
namespace {

using namespace std::chrono;

constexpr Location Sydney{-(33 + 52 / 60.0), 151 + 12 / 60.0};
constexpr Location London{51.5, -7 / 60.0};

std::string Clock(double hours) {
  const int m = static_cast<int>(std::floor(hours * 60 + 0.5));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", m / 60, m % 60);
  return text;
}

std::string Iso(year_month_day d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

year_month_day Plus(year_month_day date, int n) { return year_month_day{sys_days{date} + days{n}}; }

TEST(MoonDayEvents, EveryCrossingOfTheSkyAtSydney) {
  // Early 2025 at Sydney, where the reference method's iteration misses about
  // 44 moonrises a year: every crossing of the ERFA sky is found, to 0.1 min.
  const year_month_day first = 2025y / January / 1;
  const int days = 100;
  const Sky sky(DayNumberOfDate(first) - 2, DayNumberOfDate(first) + days + 2,
                SkyBodies::SunAndMoon);
  const reference::MoonCrossingTimes scanned =
      reference::MoonCrossings(ZoneMidnight(first, 10), ZoneMidnight(Plus(first, days), 10),
                               Sydney.Latitude, Sydney.Longitude);
  const std::vector<double>&rises = scanned.Rises, &sets = scanned.Sets;
  std::vector<double> foundRises, foundSets;
  for (int i = 0; i < days; ++i) {
    const DayNumber midnight = ZoneMidnight(Plus(first, i), 10);
    const MoonCrossings c = MoonDayEvents(sky, Plus(first, i), Sydney, 10);
    for (const double h : c.Rises) foundRises.push_back(midnight + h / 24);
    for (const double h : c.Sets) foundSets.push_back(midnight + h / 24);
  }
  ASSERT_EQ(foundRises.size(), rises.size());
  ASSERT_EQ(foundSets.size(), sets.size());
  for (std::size_t i = 0; i < rises.size(); ++i) {
    EXPECT_NEAR(foundRises[i], rises[i], 0.1 / 1440) << "rise " << i;
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_NEAR(foundSets[i], sets[i], 0.1 / 1440) << "set " << i;
  }

  // The almanac's moonrise of 25 January 2025, just after midnight.
  const MoonCrossings day = MoonDayEvents(sky, 2025y / January / 25, Sydney, 10);
  ASSERT_EQ(day.Rises.size(), 1u);
  EXPECT_EQ(Clock(day.Rises[0]), "00:33");
}

// The Moon's rises and sets rest on this: its altitude moves no faster than
// the Earth's turn moves it at the latitude (15.04 degrees an hour times the
// cosine) and one degree an hour more for its own motion and parallax.
TEST(MoonDayEvents, TheAltitudeMovesNoFasterThanTheEarthTurnsItAndADegreeAnHour) {
  const DayNumber first = DayNumberOfDate(2025y / March / 1);
  const Sky sky(first - 2, first + 32, SkyBodies::SunAndMoon);
  constexpr double Step = 5.0 / 60 / 24;  // days
  for (const Location place : {Location{0, 0}, Sydney, London, {69.65, 18.95}, {89.9, 0}}) {
    const double limit =
        (15.04 * std::cos(place.Latitude * 3.14159265358979 / 180) + 1) * Step * 24;
    const auto excess = [&](DayNumber t) {
      return Altitude(sky, Moon, t, place) - MoonHorizonAltitude(sky, t, place);
    };
    double largest = 0;
    for (DayNumber t = first; t < first + 30; t += Step) {
      largest = std::max(largest, std::fabs(excess(t + Step) - excess(t)));
    }
    EXPECT_LT(largest, limit) << place.Latitude;
  }
}

TEST(MoonLineOf, ARiseAfterTheDayAndASetBeforeIt) {
  // A day without a moonrise gives the next day's rise 24 h later on its own
  // scale; a day without a moonset the previous day's set 24 h earlier.
  const year_month_day first = 2025y / January / 1;
  const SkyDaySource source(London, 0, std::nullopt, SkyDates{first, Plus(first, 59)});
  const Sky sky(DayNumberOfDate(first) - 3, DayNumberOfDate(first) + 65, SkyBodies::SunAndMoon);
  int withoutRise = 0, withoutSet = 0;
  for (int i = 0; i < 60; ++i) {
    const year_month_day date = Plus(first, i);
    const MoonCrossings today = MoonDayEvents(sky, date, London, 0);
    const MoonRiseSet line = MoonLineOf(source, date);
    EXPECT_EQ(line.Rise.Outcome, RiseSetOutcome::Settled);
    EXPECT_EQ(line.Set.Outcome, RiseSetOutcome::Settled);
    if (today.Rises.empty()) {
      ++withoutRise;
      EXPECT_NEAR(line.Rise.Time, MoonDayEvents(sky, Plus(date, 1), London, 0).Rises[0] + 24, 1e-6);
    } else {
      EXPECT_NEAR(line.Rise.Time, today.Rises[0], 1e-6);
    }
    if (today.Sets.empty()) {
      ++withoutSet;
      EXPECT_NEAR(line.Set.Time, MoonDayEvents(sky, Plus(date, -1), London, 0).Sets.back() - 24,
                  1e-6);
    } else {
      EXPECT_NEAR(line.Set.Time, today.Sets[0], 1e-6);
    }
  }
  // Once a lunation each.
  EXPECT_EQ(withoutRise, 2);
  EXPECT_EQ(withoutSet, 2);
}

TEST(SunDayEvents, AgreeWithTheSkyAndTheAlmanac) {
  // Sunrise and sunset at London on the 2025 June solstice, as published
  // (04:43 and 21:21 summer time).
  const Sky sky(DayNumberOfDate(2025y / January / 1), DayNumberOfDate(2025y / December / 31),
                SkyBodies::Sun);
  const DayEvents london = SunDayEvents(sky, 2025y / June / 21, London, 1);
  EXPECT_NEAR(london.Events[2].Time, 4 + 43 / 60.0, 1 / 60.0);
  EXPECT_NEAR(london.Events[3].Time, 21 + 21 / 60.0, 1 / 60.0);

  // Every settled event lies where the ERFA reference's Sun stands at its
  // altitude: within 0.002 degree, a few seconds of its motion.
  struct Case {
    Location place;
    year_month_day date;
    Int16 zone;
  };
  const Case cases[] = {{Sydney, 2025y / January / 25, 10},
                        {London, 2025y / March / 20, 0},
                        {{60, 25}, 2025y / December / 21, 2},
                        {{-45, -70}, 2025y / August / 1, -4}};
  for (const Case& c : cases) {
    const DayEvents e = SunDayEvents(sky, c.date, c.place, c.zone);
    const DayNumber midnight = ZoneMidnight(c.date, c.zone);
    for (std::size_t i = 0; i < e.Events.size(); ++i) {
      ASSERT_EQ(e.Events[i].Outcome, RiseSetOutcome::Settled) << Iso(c.date) << " event " << i;
      const DayNumber t = midnight + e.Events[i].Time / 24;
      EXPECT_NEAR(reference::TopocentricAltitude(Sun, t, c.place.Latitude, c.place.Longitude),
                  DayEventAltitudes[i], 0.002)
          << Iso(c.date) << " event " << i;
      const double h = reference::HourAngle(Sun, t, c.place.Longitude);
      EXPECT_EQ(h < 0, IsRiseEvent(i)) << "a rise before the transit, a set after it";
    }
  }
}

TEST(SunDayEvents, DepthsNotReachedGiveTheLowestOrHighestPoint) {
  const Sky sky(DayNumberOfDate(2025y / January / 1), DayNumberOfDate(2026y / January / 1),
                SkyBodies::Sun);
  const Location north{60, 25};
  const auto lowest = [&](DayNumber t) {
    return Altitude(sky, Sun, t - 0.01, north) > Altitude(sky, Sun, t, north) &&
           Altitude(sky, Sun, t + 0.01, north) > Altitude(sky, Sun, t, north);
  };
  // White nights at 60 N: astronomical dawn and dusk do not happen; the
  // columns take the Sun's lowest point before and after the day's transit,
  // and run on from the days that have them without a jump.
  double previousDawn = 0, previousDusk = 0;
  int whiteNights = 0;
  for (int i = 0; i < 120; ++i) {
    const year_month_day date = Plus(2025y / April / 15, i);
    const DayEvents e = SunDayEvents(sky, date, north, 2);
    const RiseSetEvent& dawn = e.Events[10];
    const RiseSetEvent& dusk = e.Events[11];
    if (dawn.Outcome == RiseSetOutcome::AlwaysAbove) {
      ++whiteNights;
      EXPECT_EQ(dusk.Outcome, RiseSetOutcome::AlwaysAbove) << Iso(date);
      EXPECT_TRUE(lowest(ZoneMidnight(date, 2) + dawn.Time / 24)) << Iso(date);
      EXPECT_TRUE(lowest(ZoneMidnight(date, 2) + dusk.Time / 24)) << Iso(date);
      EXPECT_NEAR(dusk.Time - dawn.Time, 24, 0.1) << Iso(date);
    }
    if (i > 0) {
      EXPECT_NEAR(dawn.Time, previousDawn, 0.5) << Iso(date);
      EXPECT_NEAR(dusk.Time, previousDusk, 0.5) << Iso(date);
    }
    previousDawn = dawn.Time;
    previousDusk = dusk.Time;
  }
  EXPECT_GT(whiteNights, 60);

  // Polar night at 78 N: no sunrise; rise and set both at the highest point.
  const DayEvents polar = SunDayEvents(sky, 2025y / December / 21, {78, 15}, 1);
  EXPECT_EQ(polar.Events[2].Outcome, RiseSetOutcome::AlwaysBelow);
  EXPECT_EQ(polar.Events[2].Time, polar.Transit);
  EXPECT_EQ(polar.Events[3].Time, polar.Transit);
  EXPECT_NEAR(polar.Transit, 12 + 1 - 1, 0.3);  // noon at 15 E, zone +1
}

// The solstice figures are the sunrise and sunset of the date the solstice
// falls on at the place: the December solstice of 2000 came at 13:37 UT on
// 21 December and the June one at 01:48 UT on 21 June (US Naval
// Observatory), so 12 hours east it is 22 December and 12 hours west 20 June.
TEST(SkyDaySource, TheSolsticesOnTheirLocalDates) {
  struct Case {
    const char* name;
    Location place;
    Int16 zone;
    year_month_day december, june;
  };
  const Case cases[] = {
      {"180 E, zone +12", {0, 180}, 12, 2000y / December / 22, 2000y / June / 21},
      {"180 W, zone -12", {0, -180}, -12, 2000y / December / 21, 2000y / June / 20},
      {"0 E, zone 0", {0, 0}, 0, 2000y / December / 21, 2000y / June / 21},
  };
  for (const Case& c : cases) {
    const SkyDaySource source(c.place, c.zone, std::nullopt, std::nullopt);
    for (const auto& [day, date] :
         {std::pair{SolsticeDay::December, c.december}, std::pair{SolsticeDay::June, c.june}}) {
      const SolsticeSun sun = source.Solstice(day);
      EXPECT_EQ(sun.Day, DayNumberOfDate(date)) << c.name << " " << Iso(date);
      // On the equator, where the zone is the place's own time: about 6 and 18 h.
      EXPECT_NEAR(sun.Rise, 6, 0.3) << c.name << " " << Iso(date);
      EXPECT_NEAR(sun.Set, 18.1, 0.3) << c.name << " " << Iso(date);
    }
  }
}

// Every moment on the grid, each crossing on the grid point nearest it: the
// crossing lies within half a step of the time given (the crossing's function
// changes its sign there), which is what keeps the file's bytes the same
// whatever mathematics library computes them.
TEST(MomentGrid, EachCrossingIsTheGridPointNearestIt) {
  constexpr double Half = 0.5 / MomentStepsPerHour;  // hours
  const auto onGrid = [](double steps) { return std::fabs(steps - std::round(steps)) < 1e-6; };
  const auto brackets = [](double before, double after) {
    return (before <= 0 && after >= 0) || (before >= 0 && after <= 0);
  };
  struct Case {
    const char* name;
    Location place;
    Int16 zone;
  };
  // At 78 N, where the Sun's twilights come and go through late winter and
  // autumn, the first estimate of a crossing often misses and the full search runs.
  const Case cases[] = {{"Sydney", Sydney, 10},
                        {"London", London, 0},
                        {"Tromso", {69.65, 18.95}, 1},
                        {"78 N", {78, 15}, 1}};
  const year_month_day first = 2025y / January / 3;
  for (const Case& c : cases) {
    const Sky sky(DayNumberOfDate(first) - 2, DayNumberOfDate(first) + 370, SkyBodies::SunAndMoon);
    for (int i = 0; i < 365; i += 11) {
      const year_month_day date = Plus(first, i);
      const DayNumber midnight = ZoneMidnight(date, c.zone);
      const auto at = [&](double hours) { return midnight + hours / 24; };
      const DayEvents sun = SunDayEvents(sky, date, c.place, c.zone);
      for (std::size_t k = 0; k < sun.Events.size(); ++k) {
        const RiseSetEvent& e = sun.Events[k];
        EXPECT_TRUE(onGrid(e.Time * MomentStepsPerHour)) << c.name << " " << Iso(date) << " " << k;
        if (e.Outcome != RiseSetOutcome::Settled) continue;
        const auto g = [&](double h) {
          return Altitude(sky, Sun, at(h), c.place) - DayEventAltitudes[k];
        };
        EXPECT_TRUE(brackets(g(e.Time - Half), g(e.Time + Half)))
            << c.name << " " << Iso(date) << " " << k;
      }
      const MoonCrossings moon = MoonDayEvents(sky, date, c.place, c.zone);
      const auto excess = [&](double h) {
        return Altitude(sky, Moon, at(h), c.place) - MoonHorizonAltitude(sky, at(h), c.place);
      };
      for (const std::vector<double>* times : {&moon.Rises, &moon.Sets}) {
        for (const double h : *times) {
          EXPECT_TRUE(onGrid(h * MomentStepsPerHour)) << c.name << " Moon " << Iso(date);
          EXPECT_TRUE(brackets(excess(h - Half), excess(h + Half)))
              << c.name << " Moon " << Iso(date);
        }
      }
    }
  }
  for (int k = 0; k < 12; ++k) {
    const double target = 30 * k;
    const DayNumber t = SunLongitudeMoment(target, DayNumberOfDate(2025y / January / 1));
    const auto off = [&](double days) {
      return std::remainder(SunApparentLongitude(t + days) - target, 360.0);
    };
    EXPECT_TRUE(onGrid(t * 24 * MomentStepsPerHour)) << target;
    EXPECT_TRUE(brackets(off(-Half / 24), off(Half / 24))) << target;
  }
}

}  // namespace
}  // namespace tavren::precise
