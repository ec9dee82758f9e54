// What a method of computing tells of the days at one place in one zone: the
// Sun's events, what the Moon does on a day, where the Sun reaches a
// longitude, and the Sun on the solstice days of 2000. The data file's writer
// and the views that show exact times ask one DaySource and never which
// method stands behind it; the reference method's source sits beside the
// file's blocks (datafile/reference_source.h), the precise method's in
// precise/.
//
// Times are hours of the source's zone (whole hours east of UT) counted from
// 0h of the date in that zone, as DayEvents counts them; moments are day
// numbers of UT (days from 2000 January 0.0 UT). A source is immutable once
// made, and its functions may be called from several threads at once.
#pragma once

#include <chrono>

#include "astronom/riseset.h"
#include "calendar/daynumber.h"

namespace tavren {

// A rise and a set: a Moon line's pair, or views' exact Moon times.
struct MoonRiseSet {
  RiseSetEvent Rise, Set;
};

// What one day holds for a Moon line. Rise and Set are the day's first
// crossings, LastSet its last set; where the day has no such crossing the
// flag says so and the event holds what the source puts in its place (for
// the precise source the moment 12 h with the outcome AlwaysAbove or
// AlwaysBelow, for the reference its iteration's estimate, which may lie
// before or after the day).
struct MoonDay {
  RiseSetEvent Rise, Set, LastSet;
  bool RiseOnDay = false, SetOnDay = false;
};

// How far a line looks for a rise after the day or a set before it, and how
// its times become minutes of the file.
struct MoonLineReach {
  // At least 1. A line takes the rise of the first later day that has one, or
  // at the last day it looks at the rise that day holds whatever it is; the set
  // likewise from the earlier days.
  int Days = 1;
  // Whether a time in the last half minute of a day, or in the half minute
  // before it, is written as 23:59 of that day (rather than rounded to the
  // next or the same day's 00:00, which the device reads as another day's).
  bool MinutesOnTheirDay = false;
};

// The Moon line of a day: the day's rise, or without one the rise of day k
// after it (k = 1, 2, ...) + 24k hours; the day's set, or without one the last
// set of day k before it - 24k hours. Each taken event keeps its outcome; its
// Hour and Minute follow its new Time. The caller gives the days around as
// the line asks for them, so that only the days it needs are computed:
//   MoonLineTimes line(today, reach);
//   while (const int k = line.NextDay()) line.Take(/* the day k days on */);
class MoonLineTimes {
 public:
  MoonLineTimes(const MoonDay& today, const MoonLineReach& reach);
  // The day the line needs next, in days from its own: 1, 2, ... for a rise,
  // then -1, -2, ... for a set, at most reach.Days each way; 0 when it is
  // complete.
  int NextDay() const;
  // What the day that NextDay names holds.
  void Take(const MoonDay& day);
  const MoonRiseSet& Line() const { return line_; }

 private:
  MoonRiseSet line_;
  int reach_;
  int riseDay_;  // the later day looked at next, 0 once the rise is taken
  int setDay_;   // the earlier day looked at next, counted back; 0 once taken
};

// Where a search for the Sun's ecliptic longitude ended: the moment (UT day
// number) and whether it ran out of steps before it came close enough.
struct SunLongitudeSearch {
  DayNumber Reached = 0;
  bool Failed = false;
};

// The two days of the start line's figures.
enum class SolsticeDay { December, June };

// Sunrise and sunset of a solstice day, zone hours, and the day number the
// file names when one of them does not fit its field.
struct SolsticeSun {
  DayNumber Day = 0;
  double Rise = 0, Set = 0;
};

// The days behind the sun block: the one March year from 1 March 2000 whose
// pieces are fitted with a growing tolerance, or every March year of the
// dates, fitted to what the device reads in all of them.
enum class SunBlockDays { OfTheYear2000, OfTheDates };

class DaySource {
 public:
  virtual ~DaySource() = default;

  // The Sun's twelve events (DayEventAltitudes) and its transit on the date.
  // An event that does not happen holds a time that keeps a column of days
  // continuous and an outcome that says why (see the source's own header).
  virtual DayEvents Sun(std::chrono::year_month_day date) const = 0;

  // What the date holds for the Moon block.
  virtual MoonDay Moon(std::chrono::year_month_day date) const = 0;
  virtual MoonLineReach MoonReach() const = 0;

  // Where the Sun's apparent (precise) or mean-equinox (reference) ecliptic
  // longitude reaches `target` degrees (0..330, a multiple of 30), searched
  // from the moment `start`, the noon UT of the 1st of the month it falls in.
  virtual SunLongitudeSearch SunLongitudeFrom(DayNumber start, double target) const = 0;

  // Sunrise and sunset of the start line's December or June day of 2000.
  virtual SolsticeSun Solstice(SolsticeDay day) const = 0;

  virtual SunBlockDays SunDays() const = 0;
};

// The Moon line of `date` from the source: MoonLineTimes with the days
// around it.
MoonRiseSet MoonLineOf(const DaySource& source, std::chrono::year_month_day date);

}  // namespace tavren
