#include "async/notify.hpp"

#include <atomic>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <memory>

namespace async {

namespace asio = boost::asio;
using namespace asio::experimental::awaitable_operators;

namespace {

// Set when the runtime's context shuts down. It is registered after the channel service, so it
// shuts down first: coroutine frames destroyed later in the shutdown may still drop the last
// sender of a channel, and a notification then must not touch the channel service any more.
class ShutdownFlag : public asio::execution_context::service {
 public:
  static inline asio::execution_context::id id;
  explicit ShutdownFlag(asio::execution_context& ctx)
      : service(ctx), down(std::make_shared<std::atomic<bool>>(false)) {}
  std::shared_ptr<std::atomic<bool>> down;

 private:
  void shutdown() override { down->store(true); }
};

}  // namespace

struct Notify::Impl {
  explicit Impl(const Executor& ex)
      : permit(ex, 1),
        context_down(
            asio::use_service<ShutdownFlag>(asio::query(ex, asio::execution::context)).down) {}
  asio::experimental::concurrent_channel<void(boost::system::error_code)> permit;
  std::shared_ptr<std::atomic<bool>> context_down;
};

Notify::Notify(const Executor& executor) : impl_(std::make_unique<Impl>(executor)) {}
Notify::~Notify() = default;

void Notify::notify() {
  if (impl_->context_down->load()) return;  // nobody can be woken any more
  // A full buffer means a permit is already stored: the notifications collapse.
  impl_->permit.try_send(boost::system::error_code{});
}

bool Notify::take() {
  bool taken = false;
  impl_->permit.try_receive([&](boost::system::error_code) { taken = true; });
  return taken;
}

Task<void> Notify::wait() { co_await impl_->permit.async_receive(asio::use_awaitable); }

Task<bool> Notify::wait_for(std::chrono::steady_clock::duration timeout) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  timer.expires_after(timeout);
  auto won = co_await (timer.async_wait(asio::use_awaitable) ||
                       impl_->permit.async_receive(asio::use_awaitable));
  if (won.index() == 0) {
    // Boost 1.81 leaves a channel whose receive lost the race refusing try_send until the next
    // receive starts; reset() repairs it. A permit sent in this window is lost, which callers
    // tolerate because they re-read their shared state after every wait.
    impl_->permit.reset();
    co_return false;
  }
  co_return true;
}

}  // namespace async
