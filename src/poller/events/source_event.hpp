#pragma once
// The one event type that the background tasks (the market-data poller and the news worker)
// send to the application over a shared unbounded channel.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "async/channel.hpp"
#include "market/domain.hpp"
#include "ostrel/model/records.hpp"

namespace poller {

// One watchlist symbol fetched successfully. `symbol` is the watchlist spelling.
struct Data {
  std::string symbol;
  market::TickerData data;
};

// Fetching one symbol failed; `message` is the whole error chain joined with ": ".
struct SymbolError {
  std::string symbol;
  std::string message;
};

// A page of a news or insider feed.
struct Feed {
  std::string key;  // the feed key under which the application stores it
  std::vector<ostrel::Article> articles;
  std::optional<std::string> cursor;  // of the next page
  std::optional<ostrel::FeedPayload> payload;
  std::optional<std::uint8_t> min_score;  // the minimum score the page was requested with
  bool append = false;                    // continues a page sent earlier
};

// When the application may ask for a failed feed again without the user: only on a refresh or
// a new key (the key is wrong, the request is), after a pause that grows with every failure in
// a row (the network or the service is down), or not before the wait the service named.
struct Retry {
  enum class Kind : std::uint8_t { Manual, Backoff, After };
  Kind kind = Kind::Manual;
  std::chrono::seconds after{0};  // for After
  bool operator==(const Retry&) const = default;
};

// A first-page request of a feed failed, or there is no API key.
struct FeedError {
  std::string key;
  std::string message;
  bool key_rejected = false;  // the service refused the API key (401)
  Retry retry{};
};

// A next-page request of a feed failed; `limit` is set when the plan's archive limit stopped it.
struct MoreError {
  std::string key;
  std::string message;
  bool limit = false;
  bool key_rejected = false;  // the service refused the API key (401)
};

// A queued request the worker skipped because a newer one for the same view came after it: the
// feed is no longer on screen. Nothing arrives for it; it is asked for again when shown.
struct FeedDropped {
  std::string key;
};

using SourceEvent = std::variant<Data, SymbolError, Feed, FeedError, MoreError, FeedDropped>;
using EventSender = async::Sender<SourceEvent>;

}  // namespace poller
