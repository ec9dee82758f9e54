/*
 * Compares what Quoted returns with the exact string expected, for printable text, control
 * characters, malformed UTF-8 and text at and over the length limit. The table test leaves the
 * limit to Quoted's default, which its cases pin at 80 characters, while the second test passes
 * its own.
 */
#include "datafile/quote.h"

#include <gtest/gtest.h>

#include <string>

namespace tavren {
namespace {

using namespace std::string_literals;

// std::string's fill constructor repeats a single char, and é takes two bytes in UTF-8. Forty of
// them are 80 bytes but 40 characters, which tells a count of characters from a count of bytes.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// What a refusal quotes reaches the user's terminal: nothing in it may move
// the cursor, set a title, end the message early or flood the screen.
TEST(Quoted, WhatTheUserGaveIsSafeToPrint) {
  struct Case {
    const char* name;
    // A std::string keeps its length, so the case with a NUL inside reaches Quoted whole.
    std::string text;
    std::string quoted;
  };
  // The ellipsis counts towards the limit: 79 letters and the ellipsis make 80.
  const std::string a79(79, 'a');
  const Case cases[] = {
      {"plain", "41 23 N", "\"41 23 N\""},
      {"empty", "", "\"\""},
      {"letters of other scripts", "École モ 😀", "\"École モ 😀\""},
      {"a title-setting sequence", "\x1b]0;pwned\a N", "\"\\x1b]0;pwned\\x07 N\""},
      {"a NUL inside", "41\0 23 N"s, "\"41\\x00 23 N\""},
      {"line breaks and tabs", "a\r\nb\tc", "\"a\\x0d\\x0ab\\x09c\""},
      {"DEL", "a\x7f", "\"a\\x7f\""},
      {"a C1 control, the terminal's CSI",
       "a\xc2\x9b"
       "31m",
       "\"a\\u009b31m\""},
      {"no-break space stays",
       "a\xc2\xa0"
       "b",
       "\"a\xc2\xa0"
       "b\""},
      {"a byte that is no UTF-8",
       "a\xff"
       "b",
       "\"a\\xffb\""},
      {"a stray continuation byte", "\x80", "\"\\x80\""},
      {"an overlong slash", "\xc0\xaf", "\"\\xc0\\xaf\""},
      {"a surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
      {"a sequence cut short", "\xe2\x82", "\"\\xe2\\x82\""},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
      {"80 characters whole", std::string(80, 'a'), "\"" + std::string(80, 'a') + "\""},
      {"81 cut to 79 and the ellipsis", std::string(81, 'a'), "\"" + a79 + "…\""},
      {"100 kB", std::string(100'000, 'x'), "\"" + std::string(79, 'x') + "…\""},
      {"a letter of two bytes counts as one", Repeated("é", 40) + std::string(41, 'b'),
       "\"" + Repeated("é", 40) + std::string(39, 'b') + "…\""},
      {"an escape counts as one", std::string(79, 'a') + "\x1b\x1b", "\"" + a79 + "…\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.name;
}

TEST(Quoted, TheLimitIsTheCallers) {
  EXPECT_EQ(Quoted(std::string(41, 'a'), 40), "\"" + std::string(39, 'a') + "…\"");
  EXPECT_EQ(Quoted(std::string(40, 'a'), 40), "\"" + std::string(40, 'a') + "\"");
  // A limit of 0 means no cut: all 500 letters come back.
  EXPECT_EQ(Quoted(std::string(500, 'a'), 0), "\"" + std::string(500, 'a') + "\"");
}

}  // namespace
}  // namespace tavren
