// A text for a person before it is put in the words of one language: the
// English source with %1 to %9 where its arguments go, the context under
// which translations/*.ts files its translations, and the arguments, each
// either words that read alike in every language (a number, a path, a name)
// or a text of its own. The command line prints InEnglish(text); the window
// and the page look the source up in their language's table and fill in the
// arguments the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavren {

// An entry of the translation files, as Qt's lupdate finds it in the source:
// TAVREN_TEXT("Run", "sun pieces: %1").
struct TextEntry {
  std::string_view Context, Source;
};
#define TAVREN_TEXT(context, source) (::tavren::TextEntry{context, source})

struct Text;

// The constructors are defined below Text: a vector of an incomplete type may
// be declared, but not built or destroyed (clang with libstdc++ holds to that).
struct TextArgument {
  TextArgument(std::string words);
  TextArgument(const char* words);
  TextArgument(int number);
  TextArgument(Text text);

  std::string Words;         // when Nested is empty
  std::vector<Text> Nested;  // the one text this argument is, or none
};

struct Text {
  TextEntry From;  // literals, which outlive every text
  std::vector<TextArgument> Arguments;
};

inline TextArgument::TextArgument(std::string words) : Words(std::move(words)) {}
inline TextArgument::TextArgument(const char* words) : Words(words) {}
inline TextArgument::TextArgument(int number) : Words(std::to_string(number)) {}
inline TextArgument::TextArgument(Text text) : Nested{std::move(text)} {}

// The text of `source` with `arguments` for its %1, %2, ...
Text Say(TextEntry source, std::vector<TextArgument> arguments = {});

// `words` with each %1 to %9 replaced by that argument, in one pass, so that
// an argument's own "%1" stays as it is; a %N without an argument stays too.
std::string FillIn(std::string_view words, const std::vector<std::string>& arguments);

// The text in English, the words of its source.
std::string InEnglish(const Text& text);

}  // namespace tavren
