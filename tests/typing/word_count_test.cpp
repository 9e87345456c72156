// The word counter over the box's text as the platform's code page gives it.
#include <gtest/gtest.h>

#include "word_count.h"

namespace keyvane {
namespace {

TEST(CountWords, RunsOfAsciiLettersAndDigits) {
  struct Case {
    const char* text;  // UTF-8, with the CR LF the box puts after every line
    int words;
  };
  const Case cases[] = {
      {"", 0},
      {"I am here\r\n", 3},
      {"don't stop\r\n", 3},
      {"e-mail 42\r\n", 3},
      {"caf\xC3\xA9\r\n", 1},   // café: é is byte 0xE9
      {"na\xC3\xAFve\r\n", 2},  // naïve: ï is byte 0xEF
      {"one\r\ntwo\r\n", 2},
      {"one\r\n\r\n\r\ntwo\r\n", 2},  // empty lines add nothing
      {"end\r\nstart\r\n", 2},        // a line break ends a word
      {"a\tb\t\tc\r\n", 3},
      {"2024 was 1 year\r\n", 4},
      {"A1b2C3\r\n", 1},
      {"   \r\n", 0},
      {"x\xE2\x82\xAC"
       "y\r\n",
       2},                            // the euro sign is byte 0x80
      {"x\xE6\x97\xA5y\r\n", 2},      // outside the code page: a separator
      {"x\xF0\x9F\x98\x80y\r\n", 2},  // outside, beyond the basic plane
      {"\xC3\x9F"
       "bc\r\n",
       1},  // ß is byte 0xDF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CountWords(ToWindows1252(c.text)), c.words);
  }
}

TEST(ToWindows1252, MapsTheCodePageAndReplacesTheRest) {
  EXPECT_EQ(ToWindows1252("caf\xC3\xA9"), "caf\xE9");
  EXPECT_EQ(ToWindows1252("\xE2\x82\xAC\xE2\x80\x9C"), "\x80\x93");
  EXPECT_EQ(ToWindows1252("\xE6\x97\xA5"), "?");
  EXPECT_EQ(ToWindows1252("a\xFF"
                          "b"),
            "a?b");  // a malformed byte
  // Overlong forms of 'A' and '/' are malformed too, not the letters they spell.
  EXPECT_EQ(ToWindows1252("\xC1\x81"), "?");
  EXPECT_EQ(ToWindows1252("\xE0\x80\xAF"), "?");
  EXPECT_EQ(ToWindows1252("\xF0\x80\x81\x81"), "?");
}

TEST(IsWordByte, OnlyAsciiLettersAndDigits) {
  int count = 0;
  for (int byte = 0; byte < 256; ++byte) count += IsWordByte(static_cast<unsigned char>(byte));
  EXPECT_EQ(count, 62);
  EXPECT_FALSE(IsWordByte(0xE9));
  EXPECT_FALSE(IsWordByte('_'));
}

}  // namespace
}  // namespace keyvane
