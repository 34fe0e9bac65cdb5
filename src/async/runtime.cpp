#include "async/runtime.hpp"

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/thread_pool.hpp>
#include <thread>

namespace async {

struct Runtime::Impl {
  explicit Impl(std::size_t threads) : pool(threads) {}
  boost::asio::thread_pool pool;
};

namespace {
std::size_t pick_threads(std::size_t requested) {
  if (requested != 0) return requested;
  return std::max<std::size_t>(2, std::thread::hardware_concurrency());
}
}  // namespace

Runtime::Runtime(std::size_t threads) : impl_(std::make_unique<Impl>(pick_threads(threads))) {}

Runtime::~Runtime() { shutdown(); }

Executor Runtime::executor() const { return impl_->pool.get_executor(); }

void Runtime::spawn(Task<void> task) {
  boost::asio::co_spawn(impl_->pool, std::move(task), boost::asio::detached);
}

void Runtime::shutdown() {
  if (!impl_) return;
  impl_->pool.stop();
  impl_->pool.join();
  // Destroying the pool shuts its services down, which destroys pending operations (and with
  // them the coroutine frames that wait on them) while the context is still whole.
  impl_.reset();
}

}  // namespace async
