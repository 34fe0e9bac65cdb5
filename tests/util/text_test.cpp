#include "util/text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "util/utf8.hpp"

// Outside text may hold bytes that are not UTF-8: each helper takes an invalid byte as one
// character of its own (kept, replaced or skipped) and reads the well-formed text around it.
TEST(TextHelpers, InvalidBytesCountAsOneCharacterEach) {
  EXPECT_EQ(util::first_chars("a\xFF\xC3\xA9z", 3), "a\xFF\xC3\xA9");
  EXPECT_EQ(util::to_valid_utf8("a\xFF\xE2\x82z\xC3\xA9"), "a\uFFFD\uFFFD\uFFFDz\xC3\xA9");
  EXPECT_EQ(util::unicode_lower("\xFF\xC3\x89X"), "\xFF\xC3\xA9x");
  EXPECT_EQ(util::unicode_upper("\xC3\xA9\x80x"), "\xC3\x89\x80X");
  // U+3000 and U+00A0 are spaces; the invalid byte is not.
  EXPECT_EQ(util::trim("\xE3\x80\x80\xFFz\xC2\xA0"), "\xFFz");
  EXPECT_EQ(util::trim("\xE3\x80\x80 \xC2\xA0"), "");

  EXPECT_TRUE(util::valid_utf8("a\xC3\xA9\xF0\x9F\x98\x80"));
  EXPECT_FALSE(util::valid_utf8("a\xC3\xA9\xF0\x9F\x98"));
  EXPECT_FALSE(util::valid_utf8("\xED\xA0\x80"));

  EXPECT_TRUE(util::has_control_or_space("\xFF\xC2\x85"));       // NEL, a C1 control
  EXPECT_TRUE(util::has_control_or_space("\xFFz\xE2\x80\xA8"));  // line separator
  EXPECT_FALSE(util::has_control_or_space("\xFFz\xC2"));
}
