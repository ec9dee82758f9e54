// What the user gave, quoted in a message so that it is safe to print.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavren {

// The most characters a message quotes of what the user gave.
inline constexpr std::size_t QuoteLimit = 80;

// The text in double quotes, as refusals show what the user gave, safe to
// print: a control character or a byte that is not UTF-8 is shown escaped
// ("\x1b", "\x00", "\xff"; "\u009b" for a C1 control), and a text of more
// than `limit` characters (an escaped one counts as one) is cut to its first
// `limit` - 1 and "…". A `limit` of 0 quotes it whole.
std::string Quoted(std::string_view text, std::size_t limit = QuoteLimit);

// The same without the quotes, for a word that a message names as it is
// ("there is no subcommand frobnicate").
std::string SafeText(std::string_view text, std::size_t limit = QuoteLimit);

}  // namespace tavren
