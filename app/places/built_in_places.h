// The places table built into the program (app/places/data/places.tsv), for
// the command line and the window; the page fetches the same file.
#pragma once

#include "app/places/place_table.h"

namespace tavren {

// The table, read on the first call; later calls, also from other threads,
// share it.
const PlaceTable& BuiltInPlaces();

}  // namespace tavren
