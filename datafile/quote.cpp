#include "datafile/quote.h"

namespace tavren {

std::string Quoted(std::string_view text, std::size_t) { return "\"" + std::string(text) + "\""; }

}  // namespace tavren
