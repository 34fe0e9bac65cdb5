#pragma once
// The clocks that keep the dashboard polite to the services: a feed is asked for only once its
// symbol has stayed selected for a moment, refreshes close together are merged, and a failed
// feed is asked for again on its own only when the failure may have passed. Every moment at
// which one of them may let a request through is answered by next_deadline(), so a loop that
// sleeps between events knows when to wake.

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "poller/events/source_event.hpp"

namespace app {

class Pacing {
 public:
  using Instant = std::chrono::steady_clock::time_point;

  // Scrolling through the watchlist passes many symbols; only where the user stops counts.
  static constexpr std::chrono::milliseconds SETTLE{300};
  // Held keys repeat far faster than the services answer.
  static constexpr std::chrono::seconds REFRESH_MERGE{2};
  static constexpr std::chrono::seconds FIRST_BACKOFF{30};
  static constexpr std::chrono::seconds MAX_BACKOFF{300};
  // The free tier's pace (20 a minute): a 429 that names no wait, or a past one, still waits this.
  static constexpr std::chrono::seconds MIN_RATE_LIMIT_WAIT{3};

  // Notes the selected symbol (none with an empty watchlist). The first symbol ever seen counts
  // as settled: nothing was scrolled past to reach it.
  void observe_symbol(const std::string* symbol, Instant now);
  // Whether the symbol last observed has been selected for SETTLE.
  bool symbol_settled(Instant now) const;

  // Whether a refresh asked for `now` runs; false when it merges into the one before.
  bool take_refresh(Instant now);

  // A failed first page: when it may be asked for again depends on why it failed.
  void failed(const std::string& key, const poller::Retry& retry, Instant now);
  // The feed arrived, or the user asked for it again: its failures start from nothing.
  void forget(const std::string& key) { retries_.erase(key); }
  // A new API key: every failure so far was the old key's.
  void forget_all() { retries_.clear(); }
  // Whether a feed that failed may be asked for again on its own by now.
  bool retry_due(const std::string& key, Instant now) const;

  // The earliest moment after `now` at which the settle ends or `key`'s retry is due.
  std::optional<Instant> next_deadline(const std::string* key, Instant now) const;

 private:
  struct FeedRetry {
    int failures = 0;            // transport and server failures in a row
    std::optional<Instant> due;  // none: only a refresh or a new key asks again
  };

  std::optional<std::string> symbol_;
  Instant symbol_since_{};
  std::optional<Instant> last_refresh_;
  std::map<std::string, FeedRetry> retries_;
};

}  // namespace app
