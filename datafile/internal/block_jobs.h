// The blocks' jobs, for the data file's one writer (not installed): each
// block's days queued on a run's team when its job is made, and written in
// file order once they are done.
#pragma once

#include <array>
#include <exception>
#include <vector>

#include "astronom/day_source.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/layout.h"
#include "datafile/moon_block.h"
#include "datafile/settings.h"
#include "datafile/signs_block.h"
#include "datafile/sun_block.h"
#include "parallel/work_team.h"

namespace tavren {

// The days of the sun block by the source's SunDays: the year 2000, or each
// year of SunBlockYears(settings). The rows are queued on a team when the job
// is made; Write waits for them. The source must outlive the job.
class SunBlockJob {
 public:
  SunBlockJob(const GenerationSettings& settings, const DaySource& source, WorkTeam& team);
  SunBlockJob(const SunBlockJob&) = delete;
  SunBlockJob& operator=(const SunBlockJob&) = delete;

  // Rethrows the error of the first failed row, in order.
  const std::vector<SunYearTable>& Years();

  // Fits the days as the source's SunDays says (WriteSunBlock with the table
  // of 2000, or WriteBestSunBlock with the years' tables on the team), writes
  // the block and returns what the fit cost.
  SunBlockFit Write(DataFile& file, WorkTeam& team);

 private:
  const SunBlockDays kind_;
  std::vector<SunYearTable> years_;
  WorkTeam::JobHandle rows_;  // last: the rows stop before the tables go
};

// The sign block in two steps: the source's searches are queued on a team
// when the job is made; Write waits for them, writes the block and returns
// the searches that ran out of steps, in file order. The source must outlive
// the job.
class SignsBlockJob {
 public:
  SignsBlockJob(const GenerationSettings& settings, const DaySource& source, WorkTeam& team);
  SignsBlockJob(const SignsBlockJob&) = delete;
  SignsBlockJob& operator=(const SignsBlockJob&) = delete;

  std::vector<SignSearchFailure> Write(DataFile& file);

 private:
  const Int16 zoneHours_;
  std::array<SunLongitudeSearch, TableYears * SignsPerYear> ends_{};
  WorkTeam::JobHandle searches_;  // last: the searches stop before their slots go
};

// The Moon block in two steps: the source's days of the range are queued on a
// team when the job is made; Write waits for them and writes the block, each
// line by MoonLineTimes, computing the days before or after the range on its
// own thread if a line needs them. The source must outlive the job.
class MoonBlockJob {
 public:
  MoonBlockJob(const GenerationSettings& settings, bool wantMoonTimes, const DaySource& source,
               WorkTeam& team);
  MoonBlockJob(const MoonBlockJob&) = delete;
  MoonBlockJob& operator=(const MoonBlockJob&) = delete;

  void Write(DataFile& file);

 private:
  const GenerationSettings settings_;
  const bool want_;
  const DaySource& source_;
  DayNumber first_ = 0;  // noon UT of the start date
  Int16 count_ = 0;
  std::exception_ptr setupError_;  // thrown by Write, where the count is written
  std::vector<MoonDay> days_;
  WorkTeam::JobHandle job_;  // last: the days stop before their slots go
};

}  // namespace tavren
