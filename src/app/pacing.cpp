/*
 * Keeps three clocks: how long the symbol has been selected, when a refresh last ran, and when
 * each failed feed is due again. The caller passes `now` in, and nothing here sleeps or sends a
 * request. failed() sets the due moment that retry_due() tests and next_deadline() reports.
 */
#include "app/pacing.hpp"

#include <algorithm>

namespace app {

void Pacing::observe_symbol(const std::string* symbol, Instant now) {
  if (!symbol) return;
  if (!symbol_) {
    symbol_ = *symbol;
    // Backdated by the whole settle time, so symbol_settled() holds at once.
    symbol_since_ = now - SETTLE;
  } else if (*symbol_ != *symbol) {
    symbol_ = *symbol;
    symbol_since_ = now;
  }
}

bool Pacing::symbol_settled(Instant now) const { return now - symbol_since_ >= SETTLE; }

bool Pacing::take_refresh(Instant now) {
  if (last_refresh_ && now - *last_refresh_ < REFRESH_MERGE) return false;
  // Only a refresh that runs moves this: of refreshes at 0, 1 and 2 s, the one at 1 s is merged
  // and the one at 2 s runs.
  last_refresh_ = now;
  return true;
}

void Pacing::failed(const std::string& key, const poller::Retry& retry, Instant now) {
  using Kind = poller::Retry::Kind;
  auto& state = retries_[key];
  switch (retry.kind) {
    case Kind::Manual:
      state.due.reset();
      return;
    case Kind::After:
      state.due = now + std::max<std::chrono::seconds>(retry.after, MIN_RATE_LIMIT_WAIT);
      return;
    case Kind::Backoff: {
      // 30 s, 60 s, 120 s, 240 s, then 300 s for as long as it keeps failing.
      const int doublings = std::min(state.failures, 4);
      // Four doublings already pass the cap (30 s * 16 = 480 s, cut to 300 s), so counting stops
      // at 5.
      state.failures = std::min(state.failures + 1, 5);
      state.due =
          now + std::min<std::chrono::seconds>(FIRST_BACKOFF * (1 << doublings), MAX_BACKOFF);
      return;
    }
  }
}

bool Pacing::retry_due(const std::string& key, Instant now) const {
  const auto found = retries_.find(key);
  return found != retries_.end() && found->second.due && now >= *found->second.due;
}

std::optional<Pacing::Instant> Pacing::next_deadline(const std::string* key, Instant now) const {
  std::optional<Instant> next;
  const auto consider = [&](Instant at) {
    // Strictly later than `now`, or a loop sleeping until a moment already reached would wake
    // again at once.
    if (at > now && (!next || at < *next)) next = at;
  };
  consider(symbol_since_ + SETTLE);
  if (key) {
    if (const auto found = retries_.find(*key); found != retries_.end() && found->second.due)
      consider(*found->second.due);
  }
  return next;
}

}  // namespace app
