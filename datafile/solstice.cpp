/*
 * Turns the sunrise and sunset of the two solstice days into the closing fields of the start line.
 * SolsticeFigures takes the times from the source as minutes, and SolsticeFields derives the sine
 * and scale figures from those stored values.
 */
#include "datafile/solstice.h"

#include <cmath>
#include <string>

#include "astronom/math.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "start";

// Maps the day length to -1..1: 6 hours give sin(45 degrees) = 0.707, 18 hours give -0.707.
double SineFigure(Int16 rise, Int16 set) {
  const double hours = CheckedInt16(set - rise, "day length in minutes") / 60.0;
  return std::sin(HalfPi * (1 - hours / 12));
}

}  // namespace

std::string SolsticeFields(Int16 decemberRise, Int16 decemberSet, Int16 juneRise, Int16 juneSet) {
  const double sJ = SineFigure(juneRise, juneSet);
  const double sD = SineFigure(decemberRise, decemberSet);
  // Lies between 2 and 4, so the division is always defined and w stays within 10.5 to 21.
  const double v = 2 + std::fabs(sJ) + std::fabs(sD);
  const double w = 42 / v;
  std::string fields;
  for (const Int16 value : {decemberRise, decemberSet, juneRise, juneSet}) {
    AppendEncoded(fields, value);
  }
  // The times go December first, but the sine figures go June first.
  AppendEncoded(fields, RoundToInt16(100 * sJ));
  AppendEncoded(fields, RoundToInt16(100 * sD));
  AppendEncoded(fields, RoundToInt16(w));
  return fields;
}

std::string SolsticeFigures(const DaySource& source) {
  Int16 minutes[2][2] = {};
  for (const SolsticeDay day : {SolsticeDay::December, SolsticeDay::June}) {
    const SolsticeSun sun = source.Solstice(day);
    Int16* m = minutes[day == SolsticeDay::December ? 0 : 1];
    m[0] = FileValue(60 * sun.Rise, Block, sun.Day, EventName(SunriseEvent));
    m[1] = FileValue(60 * sun.Set, Block, sun.Day, EventName(SunsetEvent));
  }
  return SolsticeFields(minutes[0][0], minutes[0][1], minutes[1][0], minutes[1][1]);
}

}  // namespace tavren
