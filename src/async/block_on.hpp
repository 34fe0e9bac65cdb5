#pragma once
// Runs one task to completion from a thread outside the runtime (the main thread) and returns
// its result. Include only where needed: it pulls in the heavy parts of asio.

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include "async/runtime.hpp"

namespace async {

template <class T>
T block_on(Runtime& runtime, Task<T> task) {
  auto future = boost::asio::co_spawn(runtime.executor(), std::move(task), boost::asio::use_future);
  return future.get();
}

}  // namespace async
