// The sun block's pieces chosen for the device rather than for one table: the
// device reads the same pieces in every year, so they are fitted to the daily
// times of all the years a file serves, with the breaks and the whole-minute
// values that make the largest difference it reads as small as the format
// allows. Standard library only.
#pragma once

#include <array>
#include <vector>

#include "datafile/segments.h"
#include "datafile/threads.h"

namespace tavren {

// One March year's daily times on the block's days: row i holds the times of
// the date i days after 1 March of `Year` (hours of local standard time,
// unrounded), column 0 the day number of the block's own row i (61 + i), so
// that a year's rows sit where the device reads that year's dates. A cell
// whose event does not happen holds a value that keeps its column continuous
// (the moment of the Sun's lowest or highest point), and Happens says so.
struct SunYearTable {
  int Year = 2000;
  SunTable Table{};
  SunEventDays Happens{};
};

// The rows of the block the device reads for a March year: 1 March to 28
// February, and 29 February as row 365 when the year has one.
int ReadRows(int marchYear);

// Pieces for rows 0..366 that make the largest difference between what the
// device reads (each time rounded to the minute) and the years' daily times as
// small as they can be, with sunrise, sunset and their midpoint weighed before
// the twilight times: fewer than 20 pieces, each at least 3 days long but the
// last, each later time the sum of whole-minute changes that track the fitted
// line instead of adding up their roundings. Throws std::invalid_argument
// without a year, and BlockError for a time that is not a number or one
// that leaves what the file holds. The search runs on up to `threads`
// threads (see RunThreads); the pieces are the same for any count. "As small
// as they can be" is what the search finds, not a proof: within about a
// minute of the years' own spread where that spread decides.
SegmentTable FitSunPieces(const std::vector<SunYearTable>& years, unsigned threads = AllCores);
// The same on a run's team (parallel/work_team.h).
SegmentTable FitSunPieces(const std::vector<SunYearTable>& years, WorkTeam& team);

// For each time column, the largest difference in minutes between the times
// the device reads from `pieces` and the daily times of every year, over the
// rows it reads for that year and only where the event happens. Column 0
// stays 0.
std::array<double, SunTableColumns> ReadDifferences(const SegmentTable& pieces,
                                                    const std::vector<SunYearTable>& years);

}  // namespace tavren
