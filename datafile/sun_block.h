// The sun block: the table of the Sun's eleven daily times over the block's
// year, its straight pieces, and what a device reads from them.
#pragma once

#include <array>
#include <vector>

#include "astronom/day_source.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/segments.h"
#include "datafile/settings.h"
#include "datafile/sun_fit.h"
#include "datafile/threads.h"

namespace tavren {

// What the written pieces cost: how far the times a reader takes from them
// lie from the daily times, on the days the events occur.
struct SunBlockFit {
  int ToleranceMinutes = 0;  // the first whole tolerance that gave fewer than 20 pieces
  int SegmentCount = 0;
  double RiseSetDifferenceMinutes = 0;   // sunrise, sunset and their midpoint
  double TwilightDifferenceMinutes = 0;  // the eight twilight times
  // A best fit's March years, over which its differences are what the device
  // reads (a run names its file's own years here instead); 0 for the
  // tolerance fit, whose are the pieces' own.
  int FirstYear = 0, LastYear = 0;
};

// Fills a sun table's row from the day's events: column 0 the block's day
// number of row `row` (61 + row), columns 1 to 11 the times of SunColumnOf,
// and in `happens` whether each is of an event that occurs.
void FillSunRow(const DayEvents& events, int row, std::array<double, SunTableColumns>& cells,
                std::array<bool, SunTableColumns>& happens);

// The March years whose days the device reads for the settings' dates: the
// years of a best fit's tables, in order.
std::vector<int> SunBlockYears(const GenerationSettings& settings);

// The source's daily times for the March year `marchYear`, row i those of
// the date i days after 1 March.
SunYearTable SunYearOf(const DaySource& source, int marchYear);

// The reference method's table of 367 days from 1 March 2000 for the
// settings' place and zone, its rows computed on up to `threads` threads (see
// RunThreads), and in `happens`, when given, which of its times are of events
// that occur.
SunTable BuildSunTable(const GenerationSettings& settings, unsigned threads = AllCores,
                       SunEventDays* happens = nullptr);

// The reference astronomy's daily times for the March year `marchYear` at the
// settings' place and zone, each cell whose event does not happen continued by
// the Sun's transit (or the lower culmination, where it stays above a depth),
// taken halfway between a rise and a set of the day.
SunYearTable ReferenceSunYear(const GenerationSettings& settings, int marchYear);

// Writes the block's header and lines for `pieces`.
void WriteSunPieces(DataFile& file, const SegmentTable& pieces);

// Fits the table with a tolerance raised one minute a step until fewer than 20
// pieces suffice, writes the block and returns what the fit cost.
SunBlockFit WriteSunBlock(DataFile& file, const SunTable& table, const SunEventDays& happens);

// Writes the block of FitSunPieces(years, threads) and returns what the
// device reads from it in those years (ToleranceMinutes 0).
SunBlockFit WriteBestSunBlock(DataFile& file, const std::vector<SunYearTable>& years,
                              unsigned threads = AllCores);
// The same with the fit on a run's team.
SunBlockFit WriteBestSunBlock(DataFile& file, const std::vector<SunYearTable>& years,
                              WorkTeam& team);

// Builds the reference table for the settings' place and zone and writes the block.
SunBlockFit WriteSunBlock(DataFile& file, const GenerationSettings& settings,
                          unsigned threads = AllCores);

}  // namespace tavren
