/*
 * Wraps date-tz's reading of the tz database in three functions and hands them out as one constant
 * table. The exported function has a plain C name, so tz_rules.cpp can reach it as a weak symbol
 * or through dlsym.
 */
#include "app/zones/internal/tz_database.h"

#include <date/tz.h>

#include <stdexcept>

namespace tavren {

namespace {

std::vector<std::string> ZoneNames() {
  std::vector<std::string> names;
  for (const date::time_zone& zone : date::get_tzdb().zones) names.push_back(zone.name());
  return names;
}

std::vector<OffsetStep> Steps(const std::string& zone, std::chrono::sys_seconds from,
                              std::chrono::sys_seconds to) {
  const date::time_zone* tz = date::locate_zone(zone);
  std::vector<OffsetStep> out;
  date::sys_info info = tz->get_info(from);
  // info.end is the first second of the next period. A change at `to` or later is left out, as is
  // the one that began the period holding `from`.
  while (info.end < to) {
    const date::sys_info next = tz->get_info(info.end);
    if (next.offset != info.offset) out.push_back({info.end, info.offset, next.offset});
    info = next;
  }
  return out;
}

std::chrono::seconds OffsetAt(const std::string& zone, std::chrono::sys_seconds instant) {
  return date::locate_zone(zone)->get_info(instant).offset;
}

constexpr TzDatabase Database{ZoneNames, Steps, OffsetAt};

}  // namespace

}  // namespace tavren

extern "C" const tavren::TzDatabase* tavren_tz_database() { return &tavren::Database; }
