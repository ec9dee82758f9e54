// The tz database as date-tz reads it: the one part of the zones that links
// date-tz. tavren-cli loads it as a module (tavren-tz.so) the first time a
// command reads a zone, so that the commands that never do start without
// date-tz; the window and the tests link it in.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tavren {

// A change of a zone's offset at `Instant`, from `Before` to `After` (east of UT).
struct OffsetStep {
  std::chrono::sys_seconds Instant;
  std::chrono::seconds Before{}, After{};
};

// What the rules need of the database. Each function throws
// std::runtime_error with date-tz's own words when the database cannot be
// read or names no such zone.
struct TzDatabase {
  // Every zone's name, in the database's order.
  std::vector<std::string> (*ZoneNames)();
  // The zone's changes of offset in [from, to), in time order; changes of
  // name or of the daylight flag alone are not among them.
  std::vector<OffsetStep> (*Steps)(const std::string& zone, std::chrono::sys_seconds from,
                                   std::chrono::sys_seconds to);
  // The zone's offset at `instant`.
  std::chrono::seconds (*OffsetAt)(const std::string& zone, std::chrono::sys_seconds instant);
};

}  // namespace tavren

// The database's functions; the module's one exported name.
extern "C" const tavren::TzDatabase* tavren_tz_database();
