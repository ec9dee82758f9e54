/*
 * Builds texts with their arguments and words them in English from the inside out: a nested text
 * is worded first, then filled into the one that holds it.
 */
#include "app/text.h"

namespace tavren {

Text Say(TextEntry source, std::vector<TextArgument> arguments) {
  return {source, std::move(arguments)};
}

std::string FillIn(std::string_view words, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A single digit counts: "%10" is the first argument followed by a 0, and "%0" is plain text.
    const bool placeholder =
        words[i] == '%' && i + 1 < words.size() && words[i + 1] >= '1' && words[i + 1] <= '9';
    const std::size_t n = placeholder ? static_cast<std::size_t>(words[i + 1] - '1') : 0;
    if (placeholder && n < arguments.size()) {
      out += arguments[n];
      ++i;
    } else {
      out += words[i];
    }
  }
  return out;
}

std::string InEnglish(const Text& text) {
  std::vector<std::string> arguments;
  for (const TextArgument& a : text.Arguments)
    arguments.push_back(a.Nested.empty() ? a.Words : InEnglish(a.Nested.front()));
  return FillIn(text.From.Source, arguments);
}

}  // namespace tavren
