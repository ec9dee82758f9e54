// Texts of any language: their English, the filling of their arguments, and
// the table the programs without Qt translate them with.
#include "app/text.h"

#include <gtest/gtest.h>

#include "app/text_table.h"

// Entries built as values, not with TAVREN_TEXT, which lupdate would file.

namespace tavren {
namespace {

TEST(Text, ArgumentsAreFilledInOncePassingOverWhatTheyHold) {
  struct Case {
    const char* words;
    std::vector<std::string> arguments;
    const char* filled;
  };
  const Case cases[] = {
      {"%1 to %2", {"2025", "2030"}, "2025 to 2030"},
      {"%2, %1", {"a", "b"}, "b, a"},
      {"%1 and %2", {"%2", "x"}, "%2 and x"},  // an argument's own placeholder stays
      {"%1 of %3", {"a"}, "a of %3"},          // one without an argument stays too
      {"100%", {}, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillIn(c.words, c.arguments), c.filled) << c.words;
}

TEST(Text, NestedTextsAreWordedInTheLanguageOfTheWhole) {
  const Text warning = Say(TextEntry{"Run",
                                     "the dates reach %1, but the file holds %2 for %3 "
                                     "only: the device has none for %4"},
                           {2031, Say(TextEntry{"Run", "sign entries"}),
                            Say(TextEntry{"Run", "%1 to %2"}, {2000, 2030}), 2031});
  EXPECT_EQ(InEnglish(warning),
            "the dates reach 2031, but the file holds sign entries for 2000 to 2030 only: the "
            "device has none for 2031");
  EXPECT_EQ(Translated(warning, English), InEnglish(warning));
  EXPECT_EQ(Translated(warning, Catalan),
            "les dates arriben fins al 2031, però el fitxer només conté entrades dels signes per "
            "a 2000–2030: l'aparell no en té per a 2031");
  EXPECT_EQ(Translated(warning, Spanish),
            "las fechas llegan hasta 2031, pero el archivo solo contiene entradas de los signos "
            "para 2000–2030: el dispositivo no los tiene para 2031");
  // A text the files do not hold reads as its English.
  EXPECT_EQ(Translated(Say(TextEntry{"Nowhere", "as %1"}, {"is"}), Catalan), "as is");
}

}  // namespace
}  // namespace tavren
