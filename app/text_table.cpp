/*
 * Words a text in the chosen language, nested arguments first, by looking up its context and
 * English source in an index of TextTable().
 */
#include "app/text_table.h"

#include <map>
#include <utility>

namespace tavren {

std::string Translated(const Text& text, Language language) {
  using Key = std::pair<std::string_view, std::string_view>;
  // Built once, at the first call. It keeps pointers into the table, whose entries must therefore
  // stay in place.
  static const std::map<Key, const TextTranslation*> index = [] {
    std::map<Key, const TextTranslation*> entries;
    // Entries with a comment are left out, as a Text has none to look them up by.
    for (const TextTranslation& t : TextTable())
      if (t.Comment.empty()) entries[{t.Context, t.Source}] = &t;
    return entries;
  }();
  std::vector<std::string> arguments;
  for (const TextArgument& a : text.Arguments)
    arguments.push_back(a.Nested.empty() ? a.Words : Translated(a.Nested.front(), language));
  std::string_view words = text.From.Source;
  if (const auto found = index.find({text.From.Context, text.From.Source}); found != index.end()) {
    const std::string_view translation = language == Catalan   ? found->second->Catalan
                                         : language == Spanish ? found->second->Spanish
                                                               : std::string_view();
    if (!translation.empty()) words = translation;
  }
  return FillIn(words, arguments);
}

}  // namespace tavren
