// The exact times of either method, for the commands that show them: the
// precise method's sky is computed once for the dates asked about.
#pragma once

#include <chrono>
#include <memory>

#include "app/exact_times.h"
#include "datafile/settings.h"

namespace tavren {

// The exact times by `method` at `place`, for the dates first..last; the
// precise method's refuse another date (std::out_of_range).
std::unique_ptr<ExactTimes> MakeExactTimes(GenerationMethod method, const ShownPlace& place,
                                           std::chrono::year_month_day first,
                                           std::chrono::year_month_day last);

}  // namespace tavren
