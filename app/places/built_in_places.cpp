#include "app/places/built_in_places.h"

#include <string_view>

// The table's bytes, as the assembler takes the file; a zero byte after them
// keeps the section's end readable.
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    ".hidden tavren_places_table\n"
    ".hidden tavren_places_table_end\n"
    "tavren_places_table:\n"
    ".incbin \"" TAVREN_PLACES_TABLE
    "\"\n"
    "tavren_places_table_end:\n"
    ".byte 0\n"
    ".previous\n");

extern "C" const char tavren_places_table[];
extern "C" const char tavren_places_table_end[];

namespace tavren {

const PlaceTable& BuiltInPlaces() {
  static const PlaceTable table(
      std::string_view(tavren_places_table,
                       static_cast<std::size_t>(tavren_places_table_end - tavren_places_table)));
  return table;
}

}  // namespace tavren
