// Writes the entries of precise/internal/sun_longitude_table.h to the file
// named by its argument, each moment as a hexadecimal literal, exact to the
// last bit: SunLongitudeMoment's own result on this build.
#include "precise/internal/sun_longitude_table.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "calendar/daynumber.h"
#include "precise/sky.h"

int main(int argc, char** argv) {
  using namespace std::chrono;
  using tavren::precise::SunLongitudeEntry;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  std::vector<SunLongitudeEntry> entries;
  const auto add = [&](tavren::DayNumber from, int target) {
    const int day = static_cast<int>(std::floor(from));
    entries.push_back({day, target, tavren::precise::SunLongitudeMoment(target, day)});
  };
  // The sign block's searches: longitude 30 k from the 1st of month k + 3
  // (13 and 14 are January and February of the next year).
  for (int year = 2000; year <= 2030; ++year) {
    for (int k = 0; k < 12; ++k) add(tavren::DayNumberAtNoon(1, k + 3, year), 30 * k);
  }
  // The solstices of 2000 (SkyDaySource::Solstice).
  add(tavren::DayNumberOfDate(2000y / June / 1), 90);
  add(tavren::DayNumberOfDate(2000y / December / 1), 270);
  // The June and December searches of 2000 are the solstices' too: once each.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.From != b.From ? a.From < b.From : a.Target < b.Target;
  });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const auto& a, const auto& b) {
                              return a.From == b.From && a.Target == b.Target;
                            }),
                entries.end());
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  for (const SunLongitudeEntry& e : entries)
    std::fprintf(out, "{%d, %d, %a},\n", e.From, e.Target, e.Moment);
  return std::fclose(out) == 0 ? 0 : 1;
}
