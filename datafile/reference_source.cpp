/*
 * Answers a day source's questions from the library's settled iteration, started at the day number
 * of a date's noon. Sun hands the events on unchanged, while Moon goes through MoonAt, which also
 * marks whether rise and set fall on the day. Solstice computes in UT and adds the zone last.
 * SunLongitudeFrom uses neither place nor zone.
 */
#include "datafile/reference_source.h"

#include <cmath>

#include "astronom/observer.h"
#include "astronom/sun.h"

namespace tavren {

namespace {

constexpr double Tolerance = 0.01;  // degrees, about a quarter of an hour of the Sun's motion
constexpr double DaysPerYear = 365.2425;

// Not DayNumberAtNoon, which reads the clock on every call.
DayNumber Noon(std::chrono::year_month_day date) { return DayNumberOfDate(date, 12); }

}  // namespace

DayEvents ReferenceDaySource::Sun(std::chrono::year_month_day date) const {
  const DayNumber d = Noon(date);
  return ComputeSettledDayEvents(d, tavren::Sun, MakeObserver(d, place_), zone_);
}

MoonDay ReferenceDaySource::MoonAt(DayNumber d) const {
  const DayEvents events = ComputeSettledDayEvents(d, tavren::Moon, MakeObserver(d, place_), zone_);
  MoonDay day;
  day.Rise = events.Events[HorizonRiseEvent];
  day.Set = day.LastSet = events.Events[HorizonSetEvent];
  // The bounds belong to the day: a rise at exactly 0 and a set at exactly 24 count, a rise at
  // -0.2 does not.
  day.RiseOnDay = !(day.Rise.Time < 0);
  day.SetOnDay = !(day.Set.Time > 24);
  return day;
}

MoonDay ReferenceDaySource::Moon(std::chrono::year_month_day date) const {
  return MoonAt(Noon(date));
}

SunLongitudeSearch ReferenceDaySource::SunLongitudeFrom(DayNumber start, double target) const {
  DayNumber x = start;
  int i = 0;
  double longitude = SunEclipticLongitude(x);
  while (std::fabs(longitude - target) > Tolerance && i < SignSearchSteps) {
    double diff = target - longitude;
    if (std::fabs(diff) > 180) diff = diff + 360;  // only this one correction
    // A difference of 30 degrees moves x by about 30.44 days; the Sun's true rate varies, so the
    // longitude is computed anew after each step.
    x = x + diff * DaysPerYear / 360;
    longitude = SunEclipticLongitude(x);
    i = i + 1;
  }
  return {x, i >= SignSearchSteps};
}

SolsticeSun ReferenceDaySource::Solstice(SolsticeDay day) const {
  using namespace std::chrono;
  const DayNumber noon =
      Noon(day == SolsticeDay::December ? 2000y / December / 22 : 2000y / June / 21);
  // The zone's hour count moves the day as whole days.
  const DayNumber d = noon + zone_;
  // Zone 0 is passed because the hours are added below: with zone 2, an event at 4.5 becomes 6.5.
  const DayEvents events = ComputeSettledDayEvents(d, tavren::Sun, MakeObserver(d, place_), 0);
  return {d, zone_ + events.Events[SunriseEvent].Time, zone_ + events.Events[SunsetEvent].Time};
}

}  // namespace tavren
