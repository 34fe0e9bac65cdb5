#include "async/channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <thread>

#include "async/block_on.hpp"
#include "support/deadline.hpp"

namespace {

async::Task<std::vector<int>> drain(async::Receiver<int>& receiver) {
  std::vector<int> got;
  while (auto value = co_await receiver.recv()) got.push_back(*value);
  co_return got;
}

}  // namespace

TEST(Channel, ValuesArriveInOrderAndTheEndIsSeenWhenEverySenderIsGone) {
  async::Runtime runtime(2);
  auto [sender, receiver] = async::make_channel<int>(runtime.executor());
  auto copy = sender;
  EXPECT_TRUE(sender.send(1));
  EXPECT_TRUE(copy.send(2));
  EXPECT_EQ(receiver.try_recv(), 1);
  EXPECT_TRUE(sender.send(3));
  { auto gone = std::move(sender); }
  { auto gone = std::move(copy); }
  EXPECT_EQ(async::block_on(runtime, drain(receiver)), (std::vector<int>{2, 3}));
  EXPECT_EQ(receiver.try_recv(), std::nullopt);
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
  async::Runtime runtime(2);
  auto [sender, receiver] = async::make_channel<int>(runtime.executor());
  { auto gone = std::move(receiver); }
  EXPECT_FALSE(sender.send(1));
}

TEST(Channel, ShutdownWithAReceiverWaitingAndTheLastSenderInsideATask) {
  // The waiting receive and the task holding the last sender are both destroyed by the
  // runtime's shutdown; dropping the sender there must not touch the shut-down channel.
  auto runtime = std::make_unique<async::Runtime>(2);
  auto [sender, receiver] = async::make_channel<int>(runtime->executor());
  // Each task holds a copy: the count says whether its frame still exists.
  const auto frames = std::make_shared<int>(0);
  std::atomic<int> waiting{0};
  std::atomic<bool> received{false};
  auto holder = [](async::Sender<int> s, std::shared_ptr<int>,
                   std::atomic<int>& waiting) -> async::Task<void> {
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    timer.expires_after(std::chrono::hours(1));
    ++waiting;
    co_await timer.async_wait(boost::asio::use_awaitable);
    s.send(0);
  };
  auto waiter = [](async::Receiver<int> r, std::shared_ptr<int>, std::atomic<int>& waiting,
                   std::atomic<bool>& received) -> async::Task<void> {
    ++waiting;
    co_await r.recv();
    received = true;  // a value, or the end of the channel
  };
  runtime->spawn(holder(std::move(sender), frames, waiting));
  runtime->spawn(waiter(std::move(receiver), frames, waiting, received));
  ASSERT_TRUE(testing_support::wait_until([&] { return waiting == 2; }));
  EXPECT_EQ(frames.use_count(), 3);

  runtime.reset();  // must neither crash nor hang (UBSan/ASan watch the shutdown)
  // Both tasks were destroyed where they waited, neither resumed: the receive never returned.
  EXPECT_EQ(frames.use_count(), 1);
  EXPECT_FALSE(received);
}

TEST(Notify, StoredPermitsCollapseAndTimeoutsReportFalse) {
  async::Runtime runtime(2);
  async::Notify notify(runtime.executor());
  notify.notify();
  notify.notify();
  EXPECT_TRUE(async::block_on(runtime, notify.wait_for(std::chrono::seconds(30))));
  EXPECT_FALSE(async::block_on(runtime, notify.wait_for(std::chrono::milliseconds(20))));
  notify.notify();  // still works after a timed-out wait
  EXPECT_TRUE(async::block_on(runtime, notify.wait_for(std::chrono::seconds(30))));
}

namespace {
std::atomic<int> g_hook_calls{0};
void count_hook() { ++g_hook_calls; }
}  // namespace

// The UI loop sleeps until a send wakes it: every send after the hook is set calls it once, and
// none after it is taken away.
TEST(Channel, EverySendCallsTheReceiversHookUntilItIsRemoved) {
  async::Runtime runtime(2);
  auto [sender, receiver] = async::make_channel<int>(runtime.executor());
  g_hook_calls = 0;
  EXPECT_TRUE(sender.send(1));
  EXPECT_EQ(g_hook_calls, 0);
  receiver.on_send(&count_hook);
  std::thread other([s = sender] { s.send(2); });
  other.join();
  EXPECT_TRUE(sender.send(3));
  EXPECT_EQ(g_hook_calls, 2);
  receiver.on_send(nullptr);
  EXPECT_TRUE(sender.send(4));
  EXPECT_EQ(g_hook_calls, 2);
  EXPECT_EQ(receiver.try_recv(), 1);
}
