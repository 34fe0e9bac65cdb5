#include "util/utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>

// A well-formed sequence reads as its code point and length; anything else reads as one invalid
// byte, wherever it stands, so that a loop over the text always moves on.
TEST(DecodeChar, ReadsOneCharacterOrOneInvalidByte) {
  struct Case {
    const char* name;
    std::string_view text;
    std::size_t pos;
    char32_t code_point;  // 0: invalid
    std::size_t length;
  };
  const Case cases[] = {
      {"ascii", "A", 0, U'A', 1},
      {"two bytes", "\xC3\xA9", 0, U'é', 2},
      {"three bytes", "\xE2\x82\xAC", 0, U'€', 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0, U'\U0001F600', 4},
      {"after another character", "a\xC3\xA9z", 1, U'é', 2},
      {"lone continuation byte", "\x80", 0, 0, 1},
      {"inside a character", "\xC3\xA9", 1, 0, 1},
      {"overlong", "\xC0\x80", 0, 0, 1},
      {"cut short by the end", "\xE2\x82", 0, 0, 1},
      {"cut short by a character", "\xE2\x82z", 0, 0, 1},
      {"surrogate", "\xED\xA0\x80", 0, 0, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0, 1},
  };
  for (const Case& c : cases) {
    const util::DecodedChar got = util::decode_char(c.text, c.pos);
    EXPECT_EQ(got.valid, c.code_point != 0) << c.name;
    if (got.valid) {
      EXPECT_EQ(got.code_point, c.code_point) << c.name;
    }
    EXPECT_EQ(got.length, c.length) << c.name;
  }
}
