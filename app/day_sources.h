// The day source of each method, for the run and for the views that show
// exact times beside the device's (show, plot, day, the page): one place that
// turns a method and a place into a DaySource.
#pragma once

#include <chrono>
#include <memory>

#include "astronom/day_source.h"
#include "astronom/place.h"
#include "datafile/settings.h"
#include "datafile/threads.h"

namespace tavren {

// The place of the exact times; the zone is the file's.
struct ShownPlace {
  tavren::Place Where;
  Int16 Zone = 0;
};

// The source of the settings' method at their place and zone, for a run
// with these settings (its days, sign searches and solstice figures). The
// precise method's sky is computed on the run's team. SettingsError for a
// method this build lacks.
std::unique_ptr<DaySource> RunDaySource(const GenerationSettings& settings, WorkTeam& team);

// The source of `method` at `place` for the dates first..last (in either
// order); the precise method's refuse a date further from them than its
// Moon lines look (std::out_of_range).
std::unique_ptr<DaySource> ViewDaySource(GenerationMethod method, const ShownPlace& place,
                                         std::chrono::year_month_day first,
                                         std::chrono::year_month_day last);

// A source of `method` for SunLongitudeFrom and Solstice alone, at no place
// (0° N 0° E, zone 0): it holds no days.
std::unique_ptr<DaySource> SearchDaySource(GenerationMethod method);

}  // namespace tavren
