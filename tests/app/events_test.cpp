// Market-data events: price flashes, the live last candle, errors per symbol.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/price_data.hpp"
#include "support/test_app.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::price_data;
using testing_support::TestApp;

// NaN is unequal to everything, itself included, so results holding it are checked with isnan or
// through the flash direction.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Time and volume are fixed, so two candles compare equal exactly when their four prices do.
market::Candle candle(double open, double high, double low, double close) {
  return market::Candle{
      .time = 60, .open = open, .high = high, .low = low, .close = close, .volume = std::nullopt};
}

// A flash needs an earlier price to compare with; the first quote only fills the board.
TEST(PriceFlash, FirstDataNeverFlashes) {
  TestApp t;
  t.deliver(price_data("AAPL", 100));
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), std::nullopt);
  EXPECT_TRUE(t.app->board.flashes.empty());
  EXPECT_TRUE(t.app->board.last_update.has_value());
}

TEST(PriceFlash, ShowsTheDirectionForUnderOneAndAHalfSeconds) {
  TestApp t;
  t.deliver(price_data("AAPL", 100));
  t.deliver(price_data("AAPL", 101));
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), true);
  // The end is exclusive: at 1499 ms the flash still shows, at 1500 ms it is gone.
  t.advance(1499ms);
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), true);
  t.advance(1ms);
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), std::nullopt);

  // The direction compares with the last stored price, 101, even though the flash for it has run
  // out.
  t.deliver(price_data("AAPL", 99));
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), false);
  EXPECT_EQ(t.app->price_flash_dir("MSFT"), std::nullopt);
}

TEST(PriceFlash, ClockBeforeTheStartCountsAsNoTimePassed) {
  TestApp t;
  t.deliver(price_data("AAPL", 100));
  t.deliver(price_data("AAPL", 101));
  // The clock now reads five seconds before the flash began; the negative age is taken as zero, so
  // the flash neither ends nor breaks.
  t.advance(-5s);
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), true);
}

TEST(PriceFlash, UnchangedPriceKeepsTheOldStart) {
  TestApp t;
  t.deliver(price_data("AAPL", 100));
  t.deliver(price_data("AAPL", 101));
  const auto start = t.app->board.flashes.at("AAPL").first;
  t.advance(1s);
  t.deliver(price_data("AAPL", 101));
  EXPECT_EQ(t.app->board.flashes.at("AAPL").first, start);
  // 1 s and 500 ms make 1500 ms since the first change, so the flash is over. Had the repeated
  // price restarted it, only 500 ms would have passed and it would still show.
  t.advance(500ms);
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), std::nullopt);
}

TEST(PriceFlash, NaNOnEitherSideCountsAsAChange) {
  TestApp t;
  t.deliver(price_data("AAPL", 100));
  t.deliver(price_data("AAPL", kNaN));
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), false);  // NaN > 100 is false
  // Lets the first flash run out, so the one checked next can only come from the second NaN.
  t.advance(2s);
  t.deliver(price_data("AAPL", kNaN));
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), false) << "NaN differs even from NaN";
}

// The newest price becomes the close of the last candle and widens high or low when it lies
// outside them; open stays.
TEST(LastCandle, FollowsThePrice) {
  struct Case {
    const char* name;
    market::Candle before;
    double price;
    market::Candle after;
  };
  // With a high of 12 and a low of 8, a price of 13 lifts the high to 13 and 7 drops the low to 7.
  // A NaN bound cannot be compared, so the price takes its place.
  const Case cases[] = {
      {"inside the range", candle(10, 12, 8, 11), 9, candle(10, 12, 8, 9)},
      {"new high", candle(10, 12, 8, 11), 13, candle(10, 13, 8, 13)},
      {"new low", candle(10, 12, 8, 11), 7, candle(10, 12, 7, 7)},
      {"NaN high is replaced", candle(10, kNaN, 8, 11), 9, candle(10, 9, 8, 9)},
      {"NaN low is replaced", candle(10, 12, kNaN, 11), 9, candle(10, 12, 9, 9)},
  };
  for (const auto& c : cases) {
    TestApp t;
    t.deliver(price_data("AAPL", c.price, {candle(1, 2, 0.5, 1.5), c.before}));
    const auto& candles = t.app->board.tickers.at("AAPL").candles;
    // Stops before the indexing below if a candle is missing.
    ASSERT_EQ(candles.size(), 2u) << c.name;
    EXPECT_EQ(candles[0], candle(1, 2, 0.5, 1.5)) << c.name << ": only the last one changes";
    EXPECT_EQ(candles[1], c.after) << c.name;
  }
}

TEST(LastCandle, NaNPriceKeepsHighAndLow) {
  TestApp t;
  t.deliver(price_data("AAPL", kNaN, {candle(10, 12, 8, 11)}));
  const auto& last = t.app->board.tickers.at("AAPL").candles.back();
  // An equality check would fail here even for the right result. The close takes the NaN, but the
  // bounds must not, or one bad quote would spoil the candle's range.
  EXPECT_TRUE(std::isnan(last.close));
  EXPECT_EQ(last.high, 12);
  EXPECT_EQ(last.low, 8);
}

// With no last candle to update, the data must be stored untouched, so the whole record is
// compared.
TEST(LastCandle, NoCandlesStoredAsTheyCame) {
  TestApp t;
  t.deliver(price_data("AAPL", 5));
  EXPECT_EQ(t.app->board.tickers.at("AAPL"), price_data("AAPL", 5).data);
}

TEST(SymbolErrors, AnErrorIsKeptUntilTheSymbolsNextData) {
  TestApp t;
  t.deliver(price_data("AAPL", 5));
  t.deliver(poller::SymbolError{"AAPL", "HTTP 500"});
  // Errors are held per symbol: AAPL's next data clears its own entry and leaves this one.
  t.deliver(poller::SymbolError{"MSFT", "timeout"});
  EXPECT_EQ(t.app->board.symbol_errors.at("AAPL"), "HTTP 500");
  EXPECT_EQ(t.app->board.tickers.count("AAPL"), 1u) << "old data stays on screen";
  t.deliver(price_data("AAPL", 6));
  EXPECT_EQ(t.app->board.symbol_errors.count("AAPL"), 0u);
  EXPECT_EQ(t.app->board.symbol_errors.at("MSFT"), "timeout");
}

TEST(Drain, AppliesEveryQueuedEventInOrder) {
  TestApp t;
  // Sent straight into the channel, so all three wait for a single drain. Applied in reverse they
  // would end at 1.0 with a downward flash.
  for (double price : {1.0, 2.0, 3.0}) t.events->send(price_data("AAPL", price));
  t.app->drain_events();
  EXPECT_EQ(t.app->board.tickers.at("AAPL").quote.price, 3.0);
  EXPECT_EQ(t.app->price_flash_dir("AAPL"), true);
}

TEST(Drain, ChannelWithoutSendersCountsAsEmpty) {
  TestApp t;
  t.events->send(price_data("AAPL", 1));
  // Drops the sender while one quote is still queued: the first drain must apply it, and the
  // second must return quietly on the closed, empty channel.
  t.events.reset();
  t.app->drain_events();
  t.app->drain_events();
  EXPECT_EQ(t.app->board.tickers.size(), 1u);
}

}  // namespace
