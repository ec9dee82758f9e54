/*
 * Builds the sun, sign and Moon jobs on one team before anything is written, then writes the
 * blocks in file order; the start and daylight-saving blocks have no job and are written directly.
 */
#include "datafile/write_data_file.h"

#include "datafile/dst_block.h"
#include "datafile/internal/block_jobs.h"
#include "datafile/moon_block.h"
#include "datafile/start_block.h"

namespace tavren {

WrittenBlocks WriteDataFile(DataFile& file, const GenerationSettings& settings,
                            const DaySource& source, unsigned threads) {
  // Outlives the block jobs, which end inside the call below; its destructor then joins the
  // helpers.
  WorkTeam team(RunThreads(threads));
  return WriteDataFile(file, settings, source, team);
}

WrittenBlocks WriteDataFile(DataFile& file, const GenerationSettings& settings,
                            const DaySource& source, WorkTeam& team) {
  std::optional<SunBlockJob> sun;
  std::optional<SignsBlockJob> signs;
  if (settings.WantSunData) sun.emplace(settings, source, team);
  if (settings.WantSigns) signs.emplace(settings, source, team);
  // Built even when WantMoonTimes is off; the job is only told so.
  MoonBlockJob moon(settings, settings.WantMoonTimes, source, team);

  WrittenBlocks written;
  WriteStartBlock(file, settings, source);
  if (sun) written.Sun = sun->Write(file, team);
  if (settings.WantDaylightSaving) WriteDstBlock(file, settings);
  if (signs) written.SignFailures = signs->Write(file);
  moon.Write(file);
  return written;
}

}  // namespace tavren
