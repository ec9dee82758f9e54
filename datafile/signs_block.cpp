#include "datafile/signs_block.h"

#include <cmath>
#include <string>

#include "astronom/sun.h"
#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "signs";
constexpr double Tolerance = 0.01;  // degrees, about a quarter of an hour of the Sun's motion
constexpr int MaxSteps = 500;
constexpr double DaysPerYear = 365.2425;

}  // namespace

SignMoment FindSunLongitude(DayNumber start, double target, Int16 zoneHours,
                            const SignFailureHandler& onFailure, int year) {
  DayNumber x = start;
  int i = 0;
  double longitude = SunPosition(x).EclipticLongitude;
  while (std::fabs(longitude - target) > Tolerance && i < MaxSteps) {
    double diff = target - longitude;
    if (std::fabs(diff) > 180) diff = diff + 360;  // only this one correction
    x = x + diff * DaysPerYear / 360;
    longitude = SunPosition(x).EclipticLongitude;
    i = i + 1;
  }
  if (i >= MaxSteps && onFailure) onFailure(SignSearchFailure{year, target, x});

  const std::string event = "entry at " + std::to_string(static_cast<int>(target)) + " degrees";
  SignMoment moment;
  moment.Day = FileValue(std::trunc(x), Block, x, event);
  const Int16 zoneMinutes = CheckedInt16(zoneHours * 60, "ZoneHours x 60");
  moment.Minutes = FileValue((x - moment.Day) * 24 * 60 + zoneMinutes, Block, x, event);
  return moment;
}

void WriteSignsBlock(DataFile& file, const GenerationSettings& settings,
                     const SignFailureHandler& onFailure) {
  file.WriteLine(SignsHeaderLine);
  std::string line;
  for (int year = FirstTableYear; year <= LastTableYear; ++year) {
    line.clear();
    for (int k = 0; k < SignsPerYear; ++k) {
      // Months 13 and 14 are January and February of the next year.
      const DayNumber start = DayNumberAtNoon(1, k + 3, year);
      const SignMoment moment =
          FindSunLongitude(start, 30.0 * k, settings.ZoneHours, onFailure, year);
      AppendEncoded(line, moment.Day);
      AppendEncoded(line, moment.Minutes);
    }
    line.push_back(LineTerminator);
    file.WriteLine(line);
  }
}

}  // namespace tavren
