/*
 * Refuses the precise method: asking for its source throws a SettingsError on the method setting,
 * never returning one.
 */
#include "app/internal/precise_source.h"
#include "datafile/settings.h"

namespace tavren {

std::unique_ptr<DaySource> MakePreciseSource(const Place&, Int16, std::optional<DateSpan>,
                                             std::optional<DateSpan>, unsigned) {
  throw SettingsError({Setting::Method, SettingPart::Whole, Reason::MethodNotBuilt});
}

}  // namespace tavren
