#include "precise/day_source.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "calendar/daynumber.h"
#include "parallel/work_team.h"
#include "precise/internal/sun_longitude_table.h"

namespace tavren::precise {

namespace {

using namespace std::chrono;

// What a day costs on one core, its share of the sky's places included: the
// sky's places then start on the helpers that the days after them are worth,
// rather than on the few that the places alone are.
constexpr double SunDayMicroseconds = 5;
constexpr double MoonDayMicroseconds = 6;

}  // namespace

// A team of its own lives to the end of the initialiser that delegates to the
// constructor on a team, after the sky is made.
SkyDaySource::SkyDaySource(const Location& place, Int16 zone, std::optional<SkyDates> sunDates,
                           std::optional<SkyDates> moonDates, unsigned threads)
    : SkyDaySource(place, zone, sunDates, moonDates, *std::make_unique<WorkTeam>(threads)) {}

SkyDaySource::SkyDaySource(const Location& place, Int16 zone, std::optional<SkyDates> sunDates,
                           std::optional<SkyDates> moonDates, WorkTeam& team)
    : place_(place), zone_(zone) {
  // A day's events look half a day beyond its zone's midnights, which lie
  // up to 14 h from 0h UT.
  const auto from = [](const SkyDates& d) { return DayNumberOfDate(d.First) - 1; };
  const auto to = [](const SkyDates& d) { return DayNumberOfDate(d.Last) + 2; };
  const auto moonFrom = [&] { return from(*moonDates) - MoonLineDays - 1; };
  const auto moonTo = [&] { return to(*moonDates) + MoonLineDays + 1; };
  const auto days = [](const std::optional<SkyDates>& d) {
    return d ? std::abs(DayNumberOfDate(d->Last) - DayNumberOfDate(d->First)) + 1 : 0;
  };
  team.Expect(days(sunDates) * SunDayMicroseconds + days(moonDates) * MoonDayMicroseconds);
  if (sunDates && moonDates) {
    sky_.emplace(from(*sunDates), to(*sunDates), moonFrom(), moonTo(), team);
  } else if (sunDates) {
    sky_.emplace(from(*sunDates), to(*sunDates), SkyBodies::Sun, team);
  } else if (moonDates) {
    sky_.emplace(moonFrom(), moonTo(), SkyBodies::SunAndMoon, team);
  }
}

const Sky& SkyDaySource::SkyOf() const {
  if (!sky_) throw std::out_of_range("this precise source holds no days");
  return *sky_;
}

DayEvents SkyDaySource::Sun(year_month_day date) const {
  return SunDayEvents(SkyOf(), date, place_, zone_);
}

MoonDay SkyDaySource::Moon(year_month_day date) const {
  return MoonDayOf(SkyOf(), date, place_, zone_);
}

SunLongitudeSearch SkyDaySource::SunLongitudeFrom(DayNumber start, double target) const {
  return {KnownSunLongitudeMoment(target, std::floor(start)), false};
}

SolsticeSun SkyDaySource::Solstice(SolsticeDay day) const {
  const bool december = day == SolsticeDay::December;
  const DayNumber moment = KnownSunLongitudeMoment(
      december ? 270 : 90, DayNumberOfDate(december ? 2000y / December / 1 : 2000y / June / 1));
  const year_month_day date = DateOfDay(static_cast<int>(std::floor(moment + zone_ / 24.0)));
  const DayNumber d = DayNumberOfDate(date);
  const Sky sky(d - 1, d + 2, SkyBodies::Sun);
  const DayEvents events = SunDayEvents(sky, date, place_, zone_);
  return {d, events.Events[SunriseEvent].Time, events.Events[SunsetEvent].Time};
}

}  // namespace tavren::precise
