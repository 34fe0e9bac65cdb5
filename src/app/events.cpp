// Applying what the poller and the news worker send.

#include <type_traits>
#include <utility>
#include <variant>

#include "app/app.hpp"

namespace app {

// Empties the queue without waiting, so a burst of events is applied in order of receipt before
// the loop goes on to settle and draw.
void App::drain_events() {
  while (auto event = tasks.events.try_recv()) apply(std::move(*event));
}

// The last branch takes whatever event type the named ones leave, and needs only its `key`.
void App::apply(poller::SourceEvent event) {
  std::visit(
      [this](auto&& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, poller::Data>) {
          apply_data(std::move(e));
        } else if constexpr (std::is_same_v<E, poller::SymbolError>) {
          // An answer may arrive after its symbol left the watchlist; it is dropped, so the board
          // keeps no error for an unlisted symbol.
          if (watchlist.lists(e.symbol)) board.take_error(e.symbol, std::move(e.message));
        } else if constexpr (std::is_same_v<E, poller::Feed>) {
          news.take_feed(std::move(e), now());
        } else if constexpr (std::is_same_v<E, poller::FeedError>) {
          news.take_feed_error(std::move(e), now());
        } else if constexpr (std::is_same_v<E, poller::MoreError>) {
          news.take_more_error(std::move(e));
        } else {
          news.take_done(e.key);
        }
      },
      std::move(event));
}

void App::apply_data(poller::Data data) {
  if (!watchlist.lists(data.symbol)) return;
  // Copied because the next statement moves `data.symbol` away while the alerts still need the
  // name.
  const std::string symbol = data.symbol;
  const market::TickerData& stored =
      board.take(std::move(data.symbol), std::move(data.data), now());
  alerts.watch(symbol, stored.quote);
  if (watchlist.sort != config::SortOrder::List) watchlist.refresh_rows(board.tickers);
}

}  // namespace app
