#include "app/generation.h"

#include <optional>

#include "calendar/clock.h"
#include "datafile/dst_block.h"
#include "datafile/moon_block.h"
#include "datafile/parallel.h"
#include "datafile/signs_block.h"
#include "datafile/start_block.h"
#include "datafile/sun_block.h"

namespace tavren {

using namespace std::chrono;

year_month_day OneYearLater(year_month_day date) {
  const year_month_day next = date + years{1};
  return next.ok() ? next : year_month_day{next.year() / next.month() / last};
}

year_month_day Today() {
  const LocalDateTime now = PresentLocalDateTime();
  return year{now.Year} / month{static_cast<unsigned>(now.Month)} /
         day{static_cast<unsigned>(now.Day)};
}

GenerationSettings DefaultGenerationSettings() {
  GenerationSettings s;
  s.LatitudeDegrees = 41;
  s.LatitudeMinutes = 23;
  s.LongitudeDegrees = 2;
  s.LongitudeMinutes = 11;
  s.ZoneHours = 1;
  s.WantSunData = s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = true;
  s.StartDate = Today();
  s.EndDate = OneYearLater(s.StartDate);
  s.DstRules[0] = {4, 6, 2, 2, 3};
  s.DstRules[1] = {4, 6, 9, 3, 2};
  return s;
}

void WriteDataFile(DataFile& file, const GenerationSettings& settings,
                   const SignFailureHandler& onSignFailure, unsigned threads) {
  // Every block's days are queued first, in file order, so that the team
  // computes the later blocks while this thread fits and writes the earlier.
  WorkTeam team(threads);
  std::optional<SunTableJob> sun;
  std::optional<SignsBlockJob> signs;
  if (settings.WantSunData) sun.emplace(settings, team);
  if (settings.WantSigns) signs.emplace(settings, team);
  MoonBlockJob moon(settings, settings.WantMoonTimes, team);

  WriteStartBlock(file, settings);
  if (sun) WriteSunBlock(file, sun->Table());
  if (settings.WantDaylightSaving) WriteDstBlock(file, settings);
  if (signs) signs->Write(file, onSignFailure);
  moon.Write(file);
}

void RunGeneration(const GenerationSettings& settings, const std::filesystem::path& output,
                   const SignFailureHandler& onSignFailure, unsigned threads) {
  ValidateSettings(settings);
  DataFile file = DataFile::Create(output);
  WriteDataFile(file, settings, onSignFailure, threads);
  file.Close();
}

}  // namespace tavren
