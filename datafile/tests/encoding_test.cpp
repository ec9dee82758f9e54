/*
 * Checks the number encoding in one direction, from value to text. Fixed pairs pin the letters,
 * and a run over the whole domain decodes the text with its own arithmetic, so a mistake shared
 * with the library's decoder would still show.
 */
#include "datafile/encoding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavren {
namespace {

TEST(EncodeNumber, Table) {
  struct Case {
    Int16 value;
    const char* text;
  };
  const Case cases[] = {{1, "A+"},       {-1, "A-"},      {0, "-"},         {15, "O+"},
                        {16, "A@+"},     {60, "CL+"},     {-300, "ABL-"},   {255, "OO+"},
                        {256, "A@@+"},   {4096, "A@@@+"}, {32767, "GOOO+"}, {-32767, "GOOO-"},
                        {9122, "BCJB+"}, {9487, "BE@O+"}, {365, "AFM+"},    {-5, "E-"}};
  for (const Case& c : cases) EXPECT_EQ(EncodeNumber(c.value), c.text) << "value " << c.value;
}

TEST(EncodeNumber, MinusSixtyEightIsOutsideTheDomain) {
  EXPECT_THROW(EncodeNumber(-32768), std::domain_error);
  std::string line = "A+";
  EXPECT_THROW(AppendEncoded(line, -32768), std::domain_error);
  // A refused value leaves the line as it was, with no stray digits.
  EXPECT_EQ(line, "A+");
}

TEST(EncodeNumber, EveryValueDecodesBackAndEndsInOneSign) {
  for (int v = -32767; v <= 32767; ++v) {
    const std::string text = EncodeNumber(static_cast<Int16>(v));
    ASSERT_TRUE(text.back() == '+' || text.back() == '-');
    // Only zero is a single character, the bare sign.
    ASSERT_TRUE(text.size() == 1 || text.front() != '@') << v;
    int m = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      ASSERT_TRUE(text[i] >= '@' && text[i] <= 'O') << v;
      m = m * 16 + (text[i] - '@');
    }
    ASSERT_EQ(text.back() == '+' ? m : -m, v);
  }
}

}  // namespace
}  // namespace tavren
