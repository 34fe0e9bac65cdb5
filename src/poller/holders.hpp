#pragma once
// The values that the application shares with the poller. Each sits behind a reader-writer lock
// in a shared pointer; the application is the only writer (it replaces the value, then notifies
// the refresh signal), the poller copies the value out at the start of every cycle. A lock is held
// only for the copy or the replacement, never across a wait.

#include <chrono>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "market/domain.hpp"

// Declared, not included: the source's interface brings the async runtime along, which the UI
// loop that keeps these holders has no use for.
namespace source {
class DataSource;
using SharedSource = std::shared_ptr<const DataSource>;
}  // namespace source

namespace poller {

template <class T>
class Holder {
 public:
  explicit Holder(T value) : value_(std::move(value)) {}

  T read() const {
    std::shared_lock lock(mutex_);
    return value_;
  }
  void replace(T value) {
    std::unique_lock lock(mutex_);
    value_ = std::move(value);
  }

 private:
  mutable std::shared_mutex mutex_;
  T value_;
};

// The active data source. Replacing it leaves fetches already running with the old one alone.
using SourceHolder = Holder<source::SharedSource>;
using PeriodHolder = Holder<market::Period>;
// The time between the end of one poll cycle and the start of the next.
using EveryHolder = Holder<std::chrono::milliseconds>;
// The watchlist's symbols in list order; the user edits it while the program runs.
using WatchlistHolder = Holder<std::vector<std::string>>;

}  // namespace poller
