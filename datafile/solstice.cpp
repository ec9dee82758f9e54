/*
 * Turns the Sun's rise and set on two days of 2000 into the seven encoded fields that complete an
 * already opened start line. WriteSolsticeFigures gets each day's minutes from SolsticeDay and
 * passes them to SolsticeFields, which does no astronomy and depends only on those four numbers.
 * The day lengths enter through SineFigure, whose results feed both the sine fields and the scale.
 */
#include "datafile/solstice.h"

#include <cmath>
#include <string>

#include "astronom/math.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "start";

struct SunriseSunset {
  Int16 Rise = 0;  // minutes of local standard time
  Int16 Set = 0;
};

// The zone's hour count moves the day as whole days: zone +1 computes the day after.
SunriseSunset SolsticeDay(const GenerationSettings& s, DayNumber noon) {
  const DayNumber d = noon + s.ZoneHours;
  const Observer observer = MakeObserver(d, s.Place);
  // Zone 0 leaves the event times in UT, so the zone is added just once, in the minutes below.
  const DayEvents events = ComputeSettledDayEvents(d, Sun, observer, 0);
  SunriseSunset result;
  for (const std::size_t index : {SunriseEvent, SunsetEvent}) {
    const RiseSetEvent& e = events.Events[index];
    (index == SunriseEvent ? result.Rise : result.Set) =
        FileValue(60 * (s.ZoneHours + e.Time), Block, d, EventName(index));
  }
  return result;
}

// A 16-hour day (960 minutes) gives sin(HalfPi * -1/3) = -0.5, an 8-hour day +0.5.
double SineFigure(Int16 rise, Int16 set) {
  const double hours = CheckedInt16(set - rise, "day length in minutes") / 60.0;
  return std::sin(HalfPi * (1 - hours / 12));
}

}  // namespace

std::string SolsticeFields(Int16 decemberRise, Int16 decemberSet, Int16 juneRise, Int16 juneSet) {
  const double sJ = SineFigure(juneRise, juneSet);
  const double sD = SineFigure(decemberRise, decemberSet);
  const double v = 2 + std::fabs(sJ) + std::fabs(sD);
  // v stays within 2 to 4, so the division is sound; sines of -0.5 and 0.5 give 42 / 3 = 14.
  const double w = 42 / v;
  std::string fields;
  for (const Int16 value : {decemberRise, decemberSet, juneRise, juneSet}) {
    AppendEncoded(fields, value);
  }
  // June comes first here, although December leads the times above.
  AppendEncoded(fields, RoundToInt16(100 * sJ));
  AppendEncoded(fields, RoundToInt16(100 * sD));
  AppendEncoded(fields, RoundToInt16(w));
  return fields;
}

void WriteSolsticeFigures(DataFile& file, const GenerationSettings& settings) {
  const SunriseSunset december = SolsticeDay(settings, DayNumberAtNoon(22, 12, 2000));
  const SunriseSunset june = SolsticeDay(settings, DayNumberAtNoon(21, 6, 2000));
  file.WriteLine(SolsticeFields(december.Rise, december.Set, june.Rise, june.Set) + LineTerminator);
}

}  // namespace tavren
