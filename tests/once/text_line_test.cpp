/*
 * Pins the exact line, padding included, for a quote holding only a symbol and a price, and for a
 * failed request.
 */
#include <gtest/gtest.h>

#include "once/once.hpp"

TEST(OnceLine, SuccessAndFailureLayouts) {
  market::TickerData data{market::Quote{"BRK-B", 0.5, std::nullopt, std::nullopt}, {}};
  EXPECT_EQ(once::text_line("brk-b", data), "BRK-B        0.5000  —  [0 candles]");
  util::Result<market::TickerData> failed = util::fail("request failed", util::Error("timed out"));
  EXPECT_EQ(once::text_line("X", failed), "X        error: request failed: timed out");
}
