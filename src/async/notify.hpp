#pragma once
// A one-permit wake-up signal. notify() may be called from any thread; a notification that
// finds nobody waiting is stored, and several stored notifications collapse into one.

#include <chrono>
#include <memory>

#include "async/task.hpp"

namespace async {

class Notify {
 public:
  explicit Notify(const Executor& executor);
  ~Notify();
  Notify(const Notify&) = delete;
  Notify& operator=(const Notify&) = delete;

  void notify();
  // Takes a stored notification without waiting; false when there was none.
  bool take();
  // Waits for a notification (or takes the stored one).
  Task<void> wait();
  // Waits until a notification arrives or `timeout` passes; true when notified.
  Task<bool> wait_for(std::chrono::steady_clock::duration timeout);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace async
