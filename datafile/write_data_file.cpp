#include "datafile/write_data_file.h"

#include "datafile/dst_block.h"
#include "datafile/internal/block_jobs.h"
#include "datafile/moon_block.h"
#include "datafile/start_block.h"

namespace tavren {

std::optional<SunBlockFit> WriteDataFile(DataFile& file, const GenerationSettings& settings,
                                         const DaySource& source,
                                         const SignFailureHandler& onSignFailure,
                                         unsigned threads) {
  WorkTeam team(threads);
  std::optional<SunBlockJob> sun;
  std::optional<SignsBlockJob> signs;
  if (settings.WantSunData) sun.emplace(settings, source, team);
  if (settings.WantSigns) signs.emplace(settings, source, team);
  MoonBlockJob moon(settings, settings.WantMoonTimes, source, team);

  std::optional<SunBlockFit> fit;
  WriteStartBlock(file, settings, source);
  if (sun) fit = sun->Write(file, threads);
  if (settings.WantDaylightSaving) WriteDstBlock(file, settings);
  if (signs) signs->Write(file, onSignFailure);
  moon.Write(file);
  return fit;
}

}  // namespace tavren
