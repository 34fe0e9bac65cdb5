#pragma once
// The multi-threaded asynchronous runtime: a thread pool on which the poller, the news worker and
// every fetch run as coroutines. Destroying it stops the pool and destroys every pending task.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "async/task.hpp"

namespace async {

static_assert(std::is_same_v<Task<int>, boost::asio::awaitable<int>>,
              "async/task.hpp names asio's default task type");

class Runtime {
 public:
  // threads == 0 picks the number of processors (at least 2).
  explicit Runtime(std::size_t threads = 0);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Executor executor() const;

  // Runs a task on the pool without waiting for it; exceptions escaping it are swallowed.
  void spawn(Task<void> task);

  // Stops the pool and waits for its threads; pending tasks are destroyed, not resumed.
  void shutdown();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace async
