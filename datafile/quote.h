// What the user gave, quoted in a message so that it is safe to print.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavren {

// The longest text a message quotes whole; a longer one is cut with "…".
inline constexpr std::size_t QuoteLimit = 80;

// The text in double quotes, as refusals show what the user gave.
std::string Quoted(std::string_view text, std::size_t limit = QuoteLimit);

}  // namespace tavren
