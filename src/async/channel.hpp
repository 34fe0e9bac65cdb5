#pragma once
// An unbounded multi-producer, single-consumer channel. Senders never block; a send fails once
// the receiver is gone. The receiver can poll without waiting (the UI loop) or await the next
// value (background workers); it sees the end of the channel once every sender is gone.
// A channel is made on a runtime and must not outlive it. Polling needs nothing more than this
// header; awaiting recv() needs async/runtime.hpp where the awaiting coroutine is written.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "async/notify.hpp"

namespace async {

namespace detail {
template <class T>
struct ChannelState {
  explicit ChannelState(const Executor& ex) : ready(ex) {}
  std::mutex mutex;
  std::deque<T> queue;
  std::size_t senders = 0;
  bool receiver_alive = true;
  Notify ready;
  // Called after every send, on the sender's thread: how a receiver that polls (the UI loop)
  // learns that something is waiting without polling often.
  std::atomic<void (*)()> on_send{nullptr};
};
}  // namespace detail

template <class T>
class Sender {
 public:
  explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {
    std::lock_guard lock(state_->mutex);
    ++state_->senders;
  }
  Sender(const Sender& other) : Sender(other.state_) {}
  Sender(Sender&&) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Sender() {
    if (!state_) return;
    bool last = false;
    {
      std::lock_guard lock(state_->mutex);
      last = --state_->senders == 0;
    }
    if (last) state_->ready.notify();
  }

  // False when the receiver is gone; the value is then dropped.
  bool send(T value) const {
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->receiver_alive) return false;
      state_->queue.push_back(std::move(value));
    }
    state_->ready.notify();
    if (auto hook = state_->on_send.load()) hook();
    return true;
  }

 private:
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&&) noexcept = default;
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->receiver_alive = false;
    state_->queue.clear();
  }

  // The next queued value, without waiting.
  std::optional<T> try_recv() {
    std::lock_guard lock(state_->mutex);
    if (state_->queue.empty()) return std::nullopt;
    T value = std::move(state_->queue.front());
    state_->queue.pop_front();
    return value;
  }

  // `hook` runs after each later send, on the sending thread (nullptr: none). It must be safe to
  // call from any thread until it is replaced.
  void on_send(void (*hook)()) { state_->on_send.store(hook); }

  // True once every sender is gone and nothing is left to read.
  bool closed() {
    std::lock_guard lock(state_->mutex);
    return state_->senders == 0 && state_->queue.empty();
  }

  // The next value; nullopt once the channel is closed and drained.
  Task<std::optional<T>> recv() {
    for (;;) {
      if (auto value = try_recv()) co_return value;
      if (closed()) co_return std::nullopt;
      co_await state_->ready.wait();
    }
  }

 private:
  std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel(const Executor& executor) {
  auto state = std::make_shared<detail::ChannelState<T>>(executor);
  return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace async
