/*
 * Records each fetch, then polls the symbol's gate every millisecond, and only after the gate
 * opens picks the outcome: throw, error or a quote priced 1.5. An outcome set while a fetch is
 * held therefore still applies to it. Tests steer the fake from their own thread while fetches run
 * on others, so one mutex guards the containers and the two counters are atomic.
 */
#pragma once
// A data source whose fetches the test steers: a symbol can be held until the test releases it,
// fail with a chosen error or throw. Every call is recorded.

#include <atomic>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "source/source.hpp"

namespace poller_test {

struct Call {
  std::string source;
  std::string symbol;
  market::Range range;
  market::Interval interval;
};

class FakeSource : public source::DataSource {
 public:
  explicit FakeSource(std::string name = "fake") : name_(std::move(name)) {}

  std::string_view name() const override { return name_; }

  // Fetches of `symbol` wait until release() lets one of them through.
  void hold(const std::string& symbol) {
    std::lock_guard lock(mutex_);
    // Zero means no passes left. The entry stays after a release, so later fetches of the symbol
    // wait as well; holding again drops unused passes.
    held_[symbol] = 0;
  }
  void release(const std::string& symbol) {
    std::lock_guard lock(mutex_);
    // Passes add up and may be given before the fetch starts. A symbol that was never held makes
    // at() throw.
    ++held_.at(symbol);
  }
  void fail(const std::string& symbol, util::Error error) {
    std::lock_guard lock(mutex_);
    failures_.insert_or_assign(symbol, std::move(error));
  }
  void throw_for(const std::string& symbol) {
    std::lock_guard lock(mutex_);
    throwing_.push_back(symbol);
  }

  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::size_t call_count() const { return calls().size(); }
  int in_flight() const { return in_flight_; }
  int cancelled() const { return cancelled_; }

  async::Task<util::Result<market::TickerData>> fetch(std::string symbol, market::Range range,
                                                      market::Interval interval) const override {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(Call{name_, symbol, range, interval});
    }
    ++in_flight_;
    try {
      co_await wait_for_release(symbol);
    } catch (...) {
      // Cancelling the fetch ends the timer wait with an exception. Lowering in_flight first means
      // a test that sees the cancelled count also sees the fetch gone.
      --in_flight_;
      ++cancelled_;
      throw;
    }
    --in_flight_;
    std::lock_guard lock(mutex_);
    for (const auto& name : throwing_) {
      if (name == symbol) throw std::runtime_error("fetch blew up");
    }
    if (auto failure = failures_.find(symbol); failure != failures_.end()) {
      co_return std::unexpected(failure->second);
    }
    co_return market::TickerData{market::Quote{symbol, 1.5, std::nullopt, std::nullopt}, {}};
  }

 private:
  async::Task<void> wait_for_release(const std::string& symbol) const {
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    for (;;) {
      {
        // The lock ends with this block, before the co_await: the coroutine may resume on another
        // thread, which must not unlock this mutex.
        std::lock_guard lock(mutex_);
        auto gate = held_.find(symbol);
        if (gate == held_.end()) co_return;
        if (gate->second > 0) {
          --gate->second;
          co_return;
        }
      }
      timer.expires_after(std::chrono::milliseconds(1));
      co_await timer.async_wait(boost::asio::use_awaitable);
    }
  }

  std::string name_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, int> held_;
  std::map<std::string, util::Error> failures_;
  std::vector<std::string> throwing_;
  mutable std::vector<Call> calls_;
  mutable std::atomic<int> in_flight_{0};
  mutable std::atomic<int> cancelled_{0};
};

}  // namespace poller_test
