#include "astronom/riseset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "astronom/observer.h"
#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

constexpr DayNumber June21Noon = 173.5;                            // 2000 June 21, 12h UT
constexpr Place Barcelona{ArcMinutes(41, 23), ArcMinutes(2, 11)};  // 41 23 N 2 11 E

struct EventCase {
  std::size_t index;
  const char* time;  // nullptr: only the clock time is a reference
  Int16 hour, minute;
  RiseSetOutcome outcome;
};

void ExpectEvents(const char* place, const DayEvents& events,
                  std::initializer_list<EventCase> cases) {
  for (const EventCase& c : cases) {
    const RiseSetEvent& e = events.Events[c.index];
    if (c.time != nullptr) {
      EXPECT_TRUE(MatchesDigits(e.Time, c.time)) << place << " event " << c.index;
    }
    EXPECT_EQ(e.Hour, c.hour) << place << " event " << c.index;
    EXPECT_EQ(e.Minute, c.minute) << place << " event " << c.index;
    EXPECT_EQ(e.Outcome, c.outcome) << place << " event " << c.index;
  }
}

constexpr RiseSetOutcome Settled = RiseSetOutcome::Settled;
constexpr RiseSetOutcome AlwaysAbove = RiseSetOutcome::AlwaysAbove;
constexpr RiseSetOutcome AlwaysBelow = RiseSetOutcome::AlwaysBelow;

TEST(ComputeDayEvents, SunAtMidsummerReferenceValues) {
  // The worked examples on 2000 June 21 at 41 23 N 2 11 E and at 60 N.
  const DayEvents barcelona =
      ComputeDayEvents(June21Noon, Sun, MakeObserver(June21Noon, Barcelona), 1);
  EXPECT_TRUE(MatchesDigits(barcelona.Transit, "12.8838362294"));
  ExpectEvents("41 23 N 2 11 E, zone +1", barcelona,
               {
                   {0, "5.4071224568", 5, 24, Settled},
                   {3, "20.4501484371", 20, 27, Settled},
                   {10, "3.1640133209", 3, 9, Settled},
                   {11, nullptr, 22, 36, Settled},
               });

  // North of about 48.5 degrees the deep twilights are not reached: the
  // first estimate, 12h, is kept.
  const DayEvents north =
      ComputeDayEvents(June21Noon, Sun, MakeObserver(June21Noon, {ArcMinutes(60, 0), 0}), 0);
  ExpectEvents("60 N, zone 0", north,
               {
                   {4, nullptr, 0, 50, Settled},
                   {5, nullptr, 23, 12, Settled},
                   {6, "12", 12, 0, AlwaysAbove},
                   {7, "12", 12, 0, AlwaysAbove},
                   {8, "12", 12, 0, AlwaysAbove},
                   {9, "12", 12, 0, AlwaysAbove},
                   {10, "12", 12, 0, AlwaysAbove},
                   {11, "12", 12, 0, AlwaysAbove},
               });
  for (std::size_t i = 6; i < 12; ++i) EXPECT_EQ(north.Events[i].Time, 12) << "event " << i;
}

TEST(ComputeDayEvents, EventsBeforeMidnightUtKeepTheirDay) {
  // The worked example at 0 N 179 W, day number 10.5: the rise falls on the
  // UT day before.
  const DayEvents e = ComputeDayEvents(10.5, Sun, MakeObserver(10.5, {0, -ArcMinutes(179, 0)}), 0);
  ExpectEvents("0 N 179 W", e,
               {
                   {0, "-5.9336526033", -5, -57, Settled},
                   {1, "6.0370160330", 6, 2, Settled},
               });

  // At 45 S 178 W the Sun sets after 24h UT on day 11 and rises before 0h UT
  // from day 12 on: the transit estimate wraps between near 24h and near 0h
  // within one iteration, and without the unwrapping the estimates swing a
  // day apart until the passes run out. Every event settles, and moves by a
  // minute or two from one day to the next (or by a whole day less that).
  const Observer place = MakeObserver(0, {-ArcMinutes(45, 0), -ArcMinutes(178, 0)});
  double before[2] = {0, 0};
  for (DayNumber d = 5.5; d <= 20.5; d += 1) {
    const DayEvents day = ComputeDayEvents(d, Sun, place, 0);
    for (std::size_t i = 0; i < 2; ++i) {
      const RiseSetEvent& ev = day.Events[i];
      EXPECT_EQ(ev.Outcome, Settled) << "day number " << d << " event " << i;
      if (d > 5.5) {
        EXPECT_NEAR(std::remainder(ev.Time - before[i], 24), 0, 0.05)
            << "day number " << d << " event " << i;
      }
      before[i] = ev.Time;
    }
  }
}

TEST(ComputeDayEvents, BodyThatStaysAboveOrBelowAllDay) {
  struct Case {
    const char* name;
    int latitude;  // degrees
    DayNumber d;
    std::size_t index;
    Int16 zone;
    RiseSetOutcome outcome;
  };
  const Case cases[] = {
      {"polar night at 80 N", 80, 356.5, 0, 2, AlwaysBelow},
      {"polar night at 80 N, set", 80, 356.5, 1, 2, AlwaysBelow},
      {"midnight sun at 80 N", 80, June21Noon, 0, -3, AlwaysAbove},
      {"polar night at 75 S", -75, June21Noon, 0, 0, AlwaysBelow},
      {"-18 at 60 N in June", 60, June21Noon, 10, 1, AlwaysAbove},
      // At exactly 90 degrees the cosine of the latitude is a tiny negative
      // number, which flips the sign of the hour-angle cosine.
      {"midnight sun at the north pole", 90, June21Noon, 0, 0, AlwaysAbove},
      {"polar night at the north pole", 90, 356.5, 0, 0, AlwaysBelow},
  };
  for (const Case& c : cases) {
    const DayEvents e =
        ComputeDayEvents(c.d, Sun, MakeObserver(c.d, {ArcMinutes(c.latitude, 0), 0}), c.zone);
    const RiseSetEvent& ev = e.Events[c.index];
    EXPECT_EQ(ev.Outcome, c.outcome) << c.name;
    EXPECT_EQ(ev.Time, 12 + c.zone) << c.name;
    EXPECT_EQ(ev.Hour, 12 + c.zone) << c.name;
    EXPECT_EQ(ev.Minute, 0) << c.name;
    if (c.index == 0) {
      EXPECT_EQ(e.Transit, 0) << c.name << ": no pass, no transit";
    }
  }
}

TEST(RiseSetTime, TransitIsWrittenOnlyByPassesThatMakeAnEstimate) {
  const Observer barcelona = MakeObserver(June21Noon, Barcelona);
  double transit = 777;
  RiseSetTime(June21Noon, Sun, barcelona, 0, true, transit, 1);
  EXPECT_TRUE(MatchesDigits(transit, "12.8838362294"));  // the worked example

  const Observer north = MakeObserver(June21Noon, {ArcMinutes(60, 0), 0});
  transit = 777;
  const RiseSetEvent e = RiseSetTime(June21Noon, Sun, north, -18, false, transit, 0);
  EXPECT_EQ(e.Outcome, AlwaysAbove);
  EXPECT_EQ(transit, 777);
}

TEST(RiseSetTime, PassesThatRunOutGiveTheMarker) {
  // Found by running every day of 2000 at latitudes -89.5 to 89.5 (steps of
  // 0.5 degrees), longitude 0, for the Sun's twelve events and the Moon's two:
  // this is the one case. The Moon stands low in the south at 87 N and its
  // declination changes the semi-arc faster than the estimate moves, so the
  // estimates swing between about 12.0h and 12.6h and close in too slowly to
  // settle within the passes.
  const DayNumber d = 67.5;
  const Observer o = MakeObserver(d, {ArcMinutes(87, 0), 0});
  double transit = 0;
  const RiseSetEvent e = RiseSetTime(d, Moon, o, 0, true, transit, 3);
  EXPECT_EQ(e.Time, NotSettledTime);
  EXPECT_EQ(e.Time, -1000);
  EXPECT_EQ(e.Hour, 0);
  EXPECT_EQ(e.Minute, 0);
  EXPECT_EQ(e.Outcome, RiseSetOutcome::NotSettled);
  EXPECT_NEAR(transit, 13.26 + 3, 0.01);  // written by the last of the passes
  EXPECT_EQ(ComputeDayEvents(d, Moon, o, 3).Events[0].Time, -1000);
}

TEST(SearchRiseSetTime, FindsTheCrossingTheIterationSettlesOn) {
  // Wherever the iteration settles on the day's own hours, the search finds
  // the same crossing: the two define the same altitude.
  struct Case {
    const char* name;
    Body body;
    Place place;
    DayNumber d;
    Int16 zone;
  };
  const Case cases[] = {
      {"Sun at 41 N", Sun, Barcelona, June21Noon, 1},
      {"Sun at 60 N in winter", Sun, {ArcMinutes(60, 0), ArcMinutes(10, 0)}, 356.5, 1},
      {"Sun south of the equator", Sun, {-ArcMinutes(33, 52), ArcMinutes(151, 12)}, 20.5, 10},
      {"Moon at 41 N", Moon, Barcelona, 100.5, 1},
      {"Moon at 61 S", Moon, {-ArcMinutes(61, 24), ArcMinutes(155, 54)}, 9300.5, 10},
      // 15 December 2000: the Sun's centre stands above -0.833 degrees for 9
      // minutes, 11:50.6 to 11:59.9; a scan in longer steps passes over them.
      {"Sun up 9 minutes at 67 32 N", Sun, {ArcMinutes(67, 32), 0}, 350.5, 0},
  };
  for (const Case& c : cases) {
    const Observer o = MakeObserver(c.d, c.place);
    const DayEvents iterated = ComputeDayEvents(c.d, c.body, o, c.zone);
    const std::size_t n = c.body == Sun ? 12 : 2;
    int compared = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const RiseSetEvent& e = iterated.Events[i];
      if (e.Outcome != RiseSetOutcome::Settled || e.Time < 0 || e.Time > 24) continue;
      ++compared;
      const RiseSetEvent found =
          SearchRiseSetTime(c.d, c.body, o, DayEventAltitudes[i], IsRiseEvent(i), c.zone);
      EXPECT_EQ(found.Outcome, RiseSetOutcome::Settled) << c.name << " event " << i;
      // The iteration stops within 0.001 h of its fixed point.
      EXPECT_NEAR(found.Time, e.Time, 0.002) << c.name << " event " << i;
    }
    EXPECT_GT(compared, 0) << c.name << ": no event settled within the day";
  }
}

TEST(SearchRiseSetTime, GivesTheNextRiseAndTheLastSetBeyondTheDay) {
  // The iteration gives the Moon's rise before the day's transit and its set
  // after it, which may fall outside the day; the search gives the first rise
  // from the day's 0h and the last set before its 24h, which is what the Moon
  // block makes of the iteration's times. A lunar month at 41 N.
  const Observer o = MakeObserver(100.5, Barcelona);
  const auto iterate = [&](DayNumber d, bool rise) {
    double transit = 0;
    return RiseSetTime(d, Moon, o, 0, rise, transit, 1).Time;
  };
  for (DayNumber d = 100.5; d < 130; ++d) {
    double rise = iterate(d, true);
    if (rise < 0) rise = iterate(d + 1, true) + 24;
    double set = iterate(d, false);
    if (set > 24) set = iterate(d - 1, false) - 24;
    EXPECT_NEAR(SearchRiseSetTime(d, Moon, o, 0, true, 1).Time, rise, 0.002) << "rise " << d;
    EXPECT_NEAR(SearchRiseSetTime(d, Moon, o, 0, false, 1).Time, set, 0.002) << "set " << d;
  }

  // Polar night: no crossing in the hours searched.
  const RiseSetEvent night =
      SearchRiseSetTime(356.5, Sun, MakeObserver(356.5, {ArcMinutes(80, 0), 0}), 0, true, 2);
  EXPECT_EQ(night.Outcome, RiseSetOutcome::AlwaysBelow);
  EXPECT_EQ(night.Time, 14);
}

TEST(ComputeSettledDayEvents, ReplacesOnlyTheEventsThatRanOut) {
  // The unsettled rise of the marker test above gets the Moon's rise of the
  // sky; the set, which settled, is the iteration's own.
  const DayNumber d = 67.5;
  const Observer o = MakeObserver(d, {ArcMinutes(87, 0), 0});
  const DayEvents iterated = ComputeDayEvents(d, Moon, o, 3);
  const DayEvents settled = ComputeSettledDayEvents(d, Moon, o, 3);
  ASSERT_EQ(iterated.Events[0].Outcome, RiseSetOutcome::NotSettled);
  EXPECT_EQ(settled.Events[0].Outcome, RiseSetOutcome::Settled);
  // The estimates swung between about 12.0 and 12.6 h UT.
  EXPECT_GT(settled.Events[0].Time, 12.0 + 3 - 0.5);
  EXPECT_LT(settled.Events[0].Time, 12.6 + 3 + 0.5);
  EXPECT_EQ(settled.Events[1].Time, iterated.Events[1].Time);
  EXPECT_EQ(settled.Transit, iterated.Transit);
}

TEST(ComputeDayEvents, AreTheSingleCallsToTheBit) {
  // The events of one day share their first pass; that must not move a bit.
  struct Case {
    const char* name;
    Body body;
    DayNumber d;
    Place place;
    Int16 zone;
  };
  const Case cases[] = {
      {"Sun, 41 23 N", Sun, June21Noon, Barcelona, 1},
      {"Sun, 33 52 S", Sun, 9122.5, {-ArcMinutes(33, 52), ArcMinutes(151, 12)}, 10},
      {"Sun, 60 N", Sun, June21Noon, {ArcMinutes(60, 0), 0}, 0},
      {"Moon, 41 23 N", Moon, 9130.5, Barcelona, 1},
      {"Moon, 87 N", Moon, 67.5, {ArcMinutes(87, 0), 0}, 0},
      {"Mars, 41 23 N", Mars, 9130.5, Barcelona, 1},
  };
  for (const Case& c : cases) {
    const Observer o = MakeObserver(c.d, c.place);
    const DayEvents all = ComputeDayEvents(c.d, c.body, o, c.zone);
    const std::size_t count = c.body == Sun ? 12 : 2;
    for (std::size_t i = 0; i < 12; ++i) {
      const RiseSetEvent& got = all.Events[i];
      if (i >= count) {
        EXPECT_EQ(got.Time, 0) << c.name << " event " << i;
        EXPECT_EQ(got.Hour, 0) << c.name << " event " << i;
        EXPECT_EQ(got.Minute, 0) << c.name << " event " << i;
        EXPECT_EQ(got.Outcome, Settled) << c.name << " event " << i;
        continue;
      }
      double transit = 0;
      const RiseSetEvent single =
          RiseSetTime(c.d, c.body, o, DayEventAltitudes[i], IsRiseEvent(i), transit, c.zone);
      EXPECT_EQ(got.Time, single.Time) << c.name << " event " << i;
      EXPECT_EQ(got.Hour, single.Hour) << c.name << " event " << i;
      EXPECT_EQ(got.Minute, single.Minute) << c.name << " event " << i;
      EXPECT_EQ(got.Outcome, single.Outcome) << c.name << " event " << i;
      if (i == 0) {
        EXPECT_EQ(all.Transit, transit) << c.name;
      }
    }
  }
}

TEST(RiseSetTime, BadInputIsAnError) {
  const Observer o = MakeObserver(June21Noon, Barcelona);
  double transit = 0;
  EXPECT_THROW(RiseSetTime(June21Noon, 9, o, 0, true, transit, 1), std::invalid_argument);
  EXPECT_THROW(RiseSetTime(June21Noon, Sun, o, 0, true, transit, 32767), std::overflow_error);
}

}  // namespace
}  // namespace tavren
