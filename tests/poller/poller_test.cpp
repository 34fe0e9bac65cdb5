#include "poller/poller.hpp"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "async/channel.hpp"
#include "poller/fake_source.hpp"
#include "support/deadline.hpp"

using namespace std::chrono_literals;
using poller_test::FakeSource;

namespace {

// Long enough to be sure on a loaded machine; the tests never rely on it being short.
constexpr auto PATIENCE = 20s;
constexpr auto NEVER = std::chrono::milliseconds(std::chrono::hours(1));

bool eventually(const std::function<bool()>& condition) {
  return testing_support::wait_until(condition, PATIENCE, 1ms);
}

class PollerTest : public ::testing::Test {
 protected:
  PollerTest() {
    auto [sender, receiver] = async::make_channel<poller::SourceEvent>(runtime.executor());
    events.emplace(std::move(sender));
    inbox.emplace(std::move(receiver));
  }

  std::future<void> start(std::vector<std::string> symbols, std::size_t warmup_bars = 0) {
    watchlist->replace(std::move(symbols));
    auto task =
        poller::run(watchlist, source, period, every, std::move(*events), wake, warmup_bars);
    events.reset();
    return boost::asio::co_spawn(runtime.executor(), std::move(task), boost::asio::use_future);
  }

  poller::SourceEvent next_event() {
    std::optional<poller::SourceEvent> event;
    bool arrived = eventually([&] { return (event = inbox->try_recv()).has_value(); });
    if (!arrived) throw std::runtime_error("no event arrived");
    return std::move(*event);
  }

  // The symbol of a Data event, or "error:{symbol}:{message}" for a SymbolError.
  std::string describe(const poller::SourceEvent& event) {
    if (auto* data = std::get_if<poller::Data>(&event)) return data->symbol;
    if (auto* error = std::get_if<poller::SymbolError>(&event)) {
      return "error:" + error->symbol + ":" + error->message;
    }
    return "other";
  }

  // Declared first so that it goes last: the channel and the signal must not outlive it.
  async::Runtime runtime{3};
  std::shared_ptr<FakeSource> fake = std::make_shared<FakeSource>();
  std::shared_ptr<poller::SourceHolder> source = std::make_shared<poller::SourceHolder>(fake);
  std::shared_ptr<poller::PeriodHolder> period = std::make_shared<poller::PeriodHolder>(
      market::Period{market::Range::D1, market::Interval::M5});
  std::shared_ptr<poller::EveryHolder> every = std::make_shared<poller::EveryHolder>(NEVER);
  std::shared_ptr<poller::WatchlistHolder> watchlist =
      std::make_shared<poller::WatchlistHolder>(std::vector<std::string>{});
  std::shared_ptr<async::Notify> wake = std::make_shared<async::Notify>(runtime.executor());
  std::optional<poller::EventSender> events;
  std::optional<async::Receiver<poller::SourceEvent>> inbox;
};

TEST_F(PollerTest, StartsEveryFetchAtOnceAndSendsResultsInCompletionOrder) {
  for (const char* symbol : {"AAPL", "MSFT", "NVDA"}) fake->hold(symbol);
  auto poller = start({"AAPL", "MSFT", "NVDA"});
  ASSERT_TRUE(eventually([&] { return fake->in_flight() == 3; }));

  for (const char* symbol : {"NVDA", "AAPL", "MSFT"}) {
    fake->release(symbol);
    EXPECT_EQ(describe(next_event()), symbol);
  }
}

TEST_F(PollerTest, FailuresBecomeSymbolErrorsWithTheWholeChainAndThrowingFetchesAreSkipped) {
  fake->fail("BAD", util::Error("request failed", util::Error("connection refused")));
  fake->throw_for("BOOM");
  fake->hold("LAST");
  auto poller = start({"BAD", "BOOM", "GOOD", "LAST"});

  std::set<std::string> first{describe(next_event()), describe(next_event())};
  EXPECT_EQ(first, (std::set<std::string>{"GOOD", "error:BAD:request failed: connection refused"}));
  // Nothing is sent for the fetch that threw; the cycle still waits for the rest.
  ASSERT_TRUE(eventually([&] { return fake->in_flight() == 1; }));
  EXPECT_FALSE(inbox->try_recv().has_value());
  fake->release("LAST");
  EXPECT_EQ(describe(next_event()), "LAST");
}

// Refreshes pressed while a cycle runs change nothing it fetches: that cycle answers them all.
TEST_F(PollerTest, WakeUpsDuringACycleThatChangeNothingMergeIntoIt) {
  fake->hold("AAPL");
  auto poller = start({"AAPL"});
  ASSERT_TRUE(eventually([&] { return fake->in_flight() == 1; }));
  wake->notify();
  wake->notify();
  fake->release("AAPL");
  EXPECT_EQ(describe(next_event()), "AAPL");

  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(fake->call_count(), 1u);

  // Between cycles a wake-up starts the next one without waiting for the (hour-long) interval.
  fake->hold("AAPL");
  wake->notify();
  ASSERT_TRUE(eventually([&] { return fake->call_count() == 2 && fake->in_flight() == 1; }));
  // A new period during that cycle does give one more, at once.
  period->replace(market::Period{market::Range::Mo1, market::Interval::D1});
  wake->notify();
  fake->release("AAPL");
  EXPECT_EQ(describe(next_event()), "AAPL");
  ASSERT_TRUE(eventually([&] { return fake->call_count() == 3 && fake->in_flight() == 1; }));
  EXPECT_EQ(fake->calls().back().interval, market::Interval::D1);
  fake->release("AAPL");
  EXPECT_EQ(describe(next_event()), "AAPL");
}

TEST_F(PollerTest, HolderChangesDuringACycleApplyFromTheNextCycle) {
  fake->hold("AAPL");
  auto poller = start({"AAPL"});
  ASSERT_TRUE(eventually([&] { return fake->in_flight() == 1; }));

  auto replacement = std::make_shared<FakeSource>("replacement");
  source->replace(replacement);
  period->replace(market::Period{market::Range::Mo1, market::Interval::D1});
  watchlist->replace({"MSFT"});
  wake->notify();
  // The running cycle keeps the source, the period and the symbols it started with.
  fake->release("AAPL");
  EXPECT_EQ(describe(next_event()), "AAPL");
  EXPECT_EQ(describe(next_event()), "MSFT");

  auto old_calls = fake->calls();
  auto new_calls = replacement->calls();
  ASSERT_EQ(old_calls.size(), 1u);
  ASSERT_EQ(new_calls.size(), 1u);
  EXPECT_EQ(old_calls[0].range, market::Range::D1);
  EXPECT_EQ(old_calls[0].interval, market::Interval::M5);
  EXPECT_EQ(new_calls[0].symbol, "MSFT");
  EXPECT_EQ(new_calls[0].range, market::Range::Mo1);
  EXPECT_EQ(new_calls[0].interval, market::Interval::D1);
}

TEST_F(PollerTest, ANewIntervalAppliesFromTheNextWait) {
  fake->hold("AAPL");
  auto poller = start({"AAPL"});
  ASSERT_TRUE(eventually([&] { return fake->in_flight() == 1; }));
  every->replace(20ms);
  fake->release("AAPL");
  next_event();
  // Written during the first cycle, the short interval already governs the first wait.
  ASSERT_TRUE(eventually([&] { return fake->call_count() == 2; }));
  fake->release("AAPL");
  next_event();
  ASSERT_TRUE(eventually([&] { return fake->call_count() == 3; }));
}

// An interval too long for the timer's unit once wrapped to a negative wait, and the poller
// fetched without pause.
TEST_F(PollerTest, TheLongestIntervalsAreWaitedForNotOverflowed) {
  every->replace(std::chrono::milliseconds::max());
  auto poller = start({"AAPL"});
  EXPECT_EQ(describe(next_event()), "AAPL");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(fake->call_count(), 1u);
  // A wake-up still ends the wait.
  wake->notify();
  ASSERT_TRUE(eventually([&] { return fake->call_count() == 2; }));
}

TEST_F(PollerTest, AnEmptyWatchlistMakesNoRequestsAndSendsNothing) {
  every->replace(5ms);
  auto poller = start({});
  for (int i = 0; i < 5; ++i) wake->notify();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(fake->call_count(), 0u);
  EXPECT_FALSE(inbox->try_recv().has_value());
  EXPECT_EQ(poller.wait_for(0s), std::future_status::timeout);
}

TEST_F(PollerTest, EndsAtTheFirstFailedSendAndCancelsTheRunningFetches) {
  fake->hold("SLOW1");
  fake->hold("SLOW2");
  inbox.reset();  // the application has gone
  auto poller = start({"SLOW1", "FAST", "SLOW2"});

  ASSERT_EQ(poller.wait_for(PATIENCE), std::future_status::ready);
  poller.get();
  ASSERT_TRUE(eventually([&] { return fake->cancelled() == 2; }));
  EXPECT_EQ(fake->in_flight(), 0);
  EXPECT_EQ(fake->call_count(), 3u);
}

struct RangeCase {
  market::Range range;
  market::Interval interval;
  std::size_t warmup_bars;
  market::Range expected;
};

class FetchRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FetchRange, WidensTheSelectedRangeByTheWarmUpMargin) {
  const RangeCase& c = GetParam();
  EXPECT_EQ(market::name(poller::fetch_range(c.range, c.interval, c.warmup_bars)),
            market::name(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FetchRange,
    ::testing::Values(
        RangeCase{market::Range::D1, market::Interval::M5, 100,
                  market::Range::D5},  // 86400 + 180000
        RangeCase{market::Range::D5, market::Interval::M15, 100,
                  market::Range::Mo1},  // 604800 + 540000
        RangeCase{market::Range::Mo1, market::Interval::M60, 100,
                  market::Range::Mo3},  // 2592000 + 2160000
        RangeCase{market::Range::Mo6, market::Interval::D1, 100, market::Range::Y1},  // + 12960000
        RangeCase{market::Range::Y1, market::Interval::D1, 100, market::Range::Y2},
        RangeCase{market::Range::D1, market::Interval::M1, 2, market::Range::D5},  // 86400 + 720
        RangeCase{market::Range::D1, market::Interval::M1, 0,
                  market::Range::D1},  // exactly the span
        RangeCase{market::Range::Y2, market::Interval::M1, 2, market::Range::Y2},
        RangeCase{market::Range::Y2, market::Interval::D1, 250, market::Range::Y2},
        // 86400 + 48 * 10800 is exactly the span of "5d"; one bar more is not.
        RangeCase{market::Range::D1, market::Interval::M30, 48, market::Range::D5},
        RangeCase{market::Range::D1, market::Interval::M30, 49, market::Range::Mo1}));

}  // namespace
