#include "async/notify.hpp"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace async {

namespace asio = boost::asio;
using namespace asio::experimental::awaitable_operators;

struct Notify::Impl {
  explicit Impl(const Executor& ex) : permit(ex, 1) {}
  asio::experimental::concurrent_channel<void(boost::system::error_code)> permit;
};

Notify::Notify(const Executor& executor) : impl_(std::make_unique<Impl>(executor)) {}
Notify::~Notify() = default;

void Notify::notify() {
  // A full buffer means a permit is already stored: the notifications collapse.
  impl_->permit.try_send(boost::system::error_code{});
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
