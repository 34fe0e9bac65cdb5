/*
 * Pins the text of prices, signed amounts and changes: two decimals from 1 upwards, four below it,
 * judged by magnitude.
 */
#include "market/price_format.hpp"

#include <gtest/gtest.h>

TEST(PriceFormat, DecimalsSignsAndMissingValues) {
  EXPECT_EQ(market::format_price(123.456), "123.46");
  EXPECT_EQ(market::format_price(0.5), "0.5000");
  EXPECT_EQ(market::format_price(-1.0), "-1.00");
  EXPECT_EQ(market::format_price(-0.25), "-0.2500");
  EXPECT_EQ(market::format_signed(1.234), "+1.23");
  EXPECT_EQ(market::format_signed(0.0), "+0.00");
  // Rounds to zero, which must not show a minus sign.
  EXPECT_EQ(market::format_signed(-0.004), "+0.00");
  EXPECT_EQ(market::format_signed(-2.5), "-2.50");
  EXPECT_EQ(market::format_change(110, 100), "+10.00 (+10.00%)");
  EXPECT_EQ(market::format_change(90, 100), "-10.00 (-10.00%)");
  // No percentage exists without a nonzero base.
  EXPECT_EQ(market::format_change(90, std::nullopt), "—");
  EXPECT_EQ(market::format_change(90, 0.0), "—");
}
