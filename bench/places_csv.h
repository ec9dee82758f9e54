// The benchmarks' batch: places spread over both hemispheres, each with its
// own zone, as the CSV file batch reads.
#pragma once

#include <string>

namespace tavren::bench {

inline std::string PlacesCsv(int count) {
  std::string csv = "name,latitude,longitude,zone\n";
  for (int i = 0; i < count; ++i) {
    const int longitude = i * 37 % 180;
    csv += "P" + std::to_string(i) + "," + std::to_string(i * 7 % 66) + " " +
           std::to_string(i * 13 % 60) + (i % 2 ? " S," : " N,") + std::to_string(longitude) +
           (i % 3 ? " 0 W," : " 0 E,") + std::to_string((i % 3 ? -1 : 1) * longitude / 15) + "\n";
  }
  return csv;
}

}  // namespace tavren::bench
