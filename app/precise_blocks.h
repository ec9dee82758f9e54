// The values the precise method puts in the data file's blocks, from the
// precise library's sky: the blocks themselves are written by datafile/, the
// same lines in the same format as the reference method's.
#pragma once

#include <string>
#include <vector>

#include "app/generation.h"
#include "datafile/moon_block.h"
#include "datafile/settings.h"
#include "datafile/signs_block.h"
#include "datafile/sun_fit.h"
#include "precise/events.h"
#include "precise/sky.h"

namespace tavren {

// The settings' observing place.
precise::Location PreciseLocation(const GenerationSettings& settings);

// The March years whose days the device reads for the settings' dates: the
// years of the sun block's fit.
std::vector<int> SunBlockYears(const GenerationSettings& settings);

// A sky holding the Sun over those years and the settings' dates, and when
// the Moon option is on the Moon over the dates and the days a line may look
// beyond them.
precise::Sky PreciseSky(const GenerationSettings& settings,
                        const precise::ParallelWork& parallel = {});

// Each year's daily times: the Sun's events of every row's date, unrounded,
// where a depth is not reached the moment of its lowest or highest point.
std::vector<SunYearTable> PreciseSunYears(const GenerationSettings& settings,
                                          const precise::Sky& sky,
                                          const precise::ParallelWork& parallel = {});

// Fields 5 to 11 of the start line: sunrise and sunset on the local dates of
// the December and the June solstice of 2000, found from the Sun's apparent
// longitude.
std::string PreciseSolsticeFields(const GenerationSettings& settings);

// The sign entries from the Sun's apparent longitude.
SignsBlockJob::SearchEnd PreciseSignSearch(DayNumber start, double target);

// The Moon block's line for a date.
MoonHours PreciseMoonLine(const GenerationSettings& settings, const precise::Sky& sky,
                         std::chrono::year_month_day date);

// The precise method's file: its sky first, computed on up to `threads`
// threads, then the same blocks from its values, the later ones computed
// while the earlier are written. Unchecked settings, as WriteDataFile.
GenerationResult WritePreciseDataFile(DataFile& file, const GenerationSettings& settings,
                                      unsigned threads);

}  // namespace tavren
