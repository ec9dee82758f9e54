/*
 * Finds when the Sun reaches each multiple of 30 degrees in every table year and writes the
 * moments as pairs of day and minutes. The job's constructor queues one search per pair on the
 * team, and each stores its end in its own slot of ends_. Write waits for them all, then turns the
 * slots into lines in file order, so the output does not depend on which thread finished first.
 */
#include "datafile/signs_block.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "datafile/block_values.h"
#include "datafile/encoding.h"
#include "datafile/internal/block_jobs.h"
#include "datafile/layout.h"
#include "parallel/work_team.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "signs";

}  // namespace

SignMoment SignMomentOf(const SunLongitudeSearch& end, double target, Int16 zoneHours) {
  const DayNumber x = end.Reached;

  const std::string event = "entry at " + std::to_string(static_cast<int>(target)) + " degrees";
  SignMoment moment;
  moment.Day = FileValue(std::trunc(x), Block, x, event);
  const Int16 zoneMinutes = CheckedInt16(zoneHours * 60, "ZoneHours x 60");
  // Minutes count from the day just stored, and the zone is added without moving that day. With x
  // = 80.25 and zone 1 the pair is 80 and 360 + 60 = 420; a zone can thus push the minutes below 0
  // or past 1440.
  moment.Minutes = FileValue((x - moment.Day) * 24 * 60 + zoneMinutes, Block, x, event);
  return moment;
}

SignMoment FindSunLongitude(DayNumber start, double target, Int16 zoneHours) {
  return SignMomentOf(ReferenceDaySource({}, zoneHours).SunLongitudeFrom(start, target), target,
                      zoneHours);
}

SignsBlockJob::SignsBlockJob(const GenerationSettings& settings, const DaySource& source,
                             WorkTeam& team)
    : zoneHours_(settings.ZoneHours) {
  // The task keeps `this` and a reference to the source, so both must stay in place until the
  // searches are done.
  searches_ = team.Add(ends_.size(), 1, [this, &source](std::size_t n) {
    // Index n runs through the years twelve at a time: n = 16 gives year 2001 and k = 4, a search
    // for 120 degrees from 1 July 2001.
    const int year = FirstTableYear + static_cast<int>(n) / SignsPerYear;
    const int k = static_cast<int>(n) % SignsPerYear;
    // Months 13 and 14 are January and February of the next year.
    ends_[n] = source.SunLongitudeFrom(DayNumberAtNoon(1, k + 3, year), 30.0 * k);
  });
}

std::vector<SignSearchFailure> SignsBlockJob::Write(DataFile& file) {
  file.WriteLine(HeaderLine(BlockKind::Signs));
  const std::vector<std::exception_ptr> errors = searches_.Wait();
  std::vector<SignSearchFailure> failures;
  std::string line;
  for (int year = FirstTableYear; year <= LastTableYear; ++year) {
    line.clear();
    for (int k = 0; k < SignsPerYear; ++k) {
      const std::size_t n = static_cast<std::size_t>((year - FirstTableYear) * SignsPerYear + k);
      // Rethrown only when its turn in the file comes, so the earliest failing search decides the
      // error. A search that merely ran out of steps is listed below and its pair is still
      // written.
      if (n < errors.size() && errors[n]) std::rethrow_exception(errors[n]);
      const SignMoment moment = SignMomentOf(ends_[n], 30.0 * k, zoneHours_);
      if (ends_[n].Failed) failures.push_back({year, 30.0 * k, ends_[n].Reached});
      AppendEncoded(line, moment.Day);
      AppendEncoded(line, moment.Minutes);
    }
    line.push_back(LineTerminator);
    file.WriteLine(line);
  }
  return failures;
}

std::vector<SignSearchFailure> WriteSignsBlock(DataFile& file, const GenerationSettings& settings,
                                               unsigned threads) {
  const ReferenceDaySource source(settings.Place, settings.ZoneHours);
  WorkTeam team(RunThreads(threads));
  SignsBlockJob job(settings, source, team);
  return job.Write(file);
}

}  // namespace tavren
