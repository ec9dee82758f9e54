// The translations of the texts of translations/*.ts for the programs that do
// without Qt (tavren-plot): the same entries as the window's .qm files, made
// from the same files at the build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/text.h"
#include "calendar/roman.h"

namespace tavren {

struct TextTranslation {
  std::string_view Context, Source, Comment, Catalan, Spanish;
};

// Every entry of the translation files.
const std::vector<TextTranslation>& TextTable();

// The text in `language` (Catalan, Spanish or English), each argument too;
// an entry the table lacks reads as its English.
std::string Translated(const Text& text, Language language);

}  // namespace tavren
