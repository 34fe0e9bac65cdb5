/*
 * Pins the printed form of a fatal error: a single cause is indented without a number, while two
 * or more are numbered from zero.
 */
#include "output/fatal_error.hpp"

#include <gtest/gtest.h>

TEST(Startup, FatalErrorsListTheirCauses) {
  EXPECT_EQ(output::render_fatal_error(util::Error("boom")), "Error: boom\n");
  EXPECT_EQ(output::render_fatal_error(util::Error("outer", util::Error("inner"))),
            "Error: outer\n\nCaused by:\n    inner\n");
  EXPECT_EQ(output::render_fatal_error(util::Error("a", util::Error("b", util::Error("c")))),
            "Error: a\n\nCaused by:\n    0: b\n    1: c\n");
}
