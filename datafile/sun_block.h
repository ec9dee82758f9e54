#pragma once

#include "datafile/datafile.h"
#include "datafile/segments.h"
#include "datafile/settings.h"

namespace tavren {

// Builds the table for the settings' place and zone, fits it with a tolerance
// raised one minute a step until fewer than 20 pieces suffice, writes the block.
void WriteSunBlock(DataFile& file, const GenerationSettings& settings);

}  // namespace tavren
