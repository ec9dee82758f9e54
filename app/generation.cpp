#include "app/generation.h"

#include "datafile/dst_block.h"
#include "datafile/moon_block.h"
#include "datafile/start_block.h"
#include "datafile/sun_block.h"

namespace tavren {

void WriteDataFile(DataFile& file, const GenerationSettings& settings,
                   const SignFailureHandler& onSignFailure, unsigned threads) {
  WriteStartBlock(file, settings);
  if (settings.WantSunData) WriteSunBlock(file, settings, threads);
  if (settings.WantDaylightSaving) WriteDstBlock(file, settings);
  if (settings.WantSigns) WriteSignsBlock(file, settings, onSignFailure, threads);
  WriteMoonBlock(file, settings, settings.WantMoonTimes, threads);
}

void RunGeneration(const GenerationSettings& settings, const std::filesystem::path& output,
                   const SignFailureHandler& onSignFailure, unsigned threads) {
  ValidateSettings(settings);
  DataFile file = DataFile::Create(output);
  WriteDataFile(file, settings, onSignFailure, threads);
  file.Close();
}

}  // namespace tavren
