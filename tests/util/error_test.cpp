/*
 * Checks that an error joins its own message and those of its causes with ": ", outermost first,
 * and that context() adds a new outermost message.
 */
#include "util/error.hpp"

#include <gtest/gtest.h>

TEST(Error, FullTextJoinsTheChainOutermostFirst) {
  util::Error inner("connection refused");
  util::Error outer("request failed", inner);
  util::Error top = outer.context("fetch AAPL");
  EXPECT_EQ(top.full_text(), "fetch AAPL: request failed: connection refused");
  EXPECT_EQ(top.chain(),
            (std::vector<std::string>{"fetch AAPL", "request failed", "connection refused"}));
  EXPECT_EQ(util::Error("alone").full_text(), "alone");
  EXPECT_EQ(util::Error("alone").cause(), nullptr);
}
