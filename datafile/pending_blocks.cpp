// Temporary: the block writers that need the astronomy library.
#include <stdexcept>

#include "datafile/dst_block.h"
#include "datafile/moon_block.h"
#include "datafile/signs_block.h"
#include "datafile/solstice.h"
#include "datafile/sun_block.h"

namespace tavren {
// Writes its one fixed line and ignores the settings, as the Moon writer below does with its own
// line.
void WriteSolsticeFigures(DataFile& file, const GenerationSettings&) { file.WriteLine("$"); }
// Throws before it writes anything, so the DataFile gets no line from this call; WriteSignsBlock
// does the same.
void WriteSunBlock(DataFile&, const GenerationSettings&) {
  throw std::logic_error("sun block not built yet");
}
void WriteSignsBlock(DataFile&, const GenerationSettings&, const SignFailureHandler&) {
  throw std::logic_error("signs block not built yet");
}
void WriteMoonBlock(DataFile& file, const GenerationSettings&, bool) {
  file.WriteLine(";MOONS TotRise(3)|TotSet(3)-$");
}
}  // namespace tavren
