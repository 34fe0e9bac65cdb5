#include <gtest/gtest.h>

#include "support/test_app.hpp"

namespace {

using testing_support::TestApp;

TEST(AppNew, StartsFromItsInputs) {
  TestApp t;
  const auto& app = *t.app;
  EXPECT_EQ(app.symbols, (std::vector<std::string>{"AAPL", "MSFT", "NVDA"}));
  EXPECT_EQ(app.selected, 0u);
  EXPECT_EQ(app.article, 0u);
  EXPECT_FALSE(app.help_open);
  EXPECT_FALSE(app.card_open);
  EXPECT_FALSE(app.settings.open);
  EXPECT_TRUE(app.tickers.empty());
  EXPECT_TRUE(app.news_enabled);
  EXPECT_FALSE(app.last_update.has_value());
}

}  // namespace
