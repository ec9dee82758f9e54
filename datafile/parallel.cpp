#include "datafile/parallel.h"

namespace tavren {

unsigned RunThreads(unsigned requested) {
  if (requested != AllCores) return requested;
  return std::clamp(std::thread::hardware_concurrency(), 1u, DefaultMaxThreads);
}

}  // namespace tavren
