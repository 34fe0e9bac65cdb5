#pragma once
// The background task that keeps the watchlist's market data fresh: in cycles it fetches every
// symbol at once from the current source and sends each result as it arrives, then waits for the
// poll interval or a wake-up.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "async/notify.hpp"
#include "async/runtime.hpp"
#include "market/domain.hpp"
#include "poller/events/source_event.hpp"
#include "poller/holders.hpp"
#include "source/source.hpp"

namespace poller {

// The range to fetch so that `warmup_bars` candles of history precede the first visible one of
// `range`: the selected span plus a margin per bar, rounded up to the next range (at most "2y").
market::Range fetch_range(market::Range range, market::Interval interval, std::size_t warmup_bars);

// Runs until a send on `events` fails (the application has gone), then cancels the fetches still
// running and returns. The holders (the watchlist among them) are read afresh at the start of
// every cycle. The first cycle starts at once. `wake` starts the next cycle early, except that a
// wake-up arriving during a cycle that leaves source and period as they were merges into it.
async::Task<void> run(std::shared_ptr<WatchlistHolder> watchlist,
                      std::shared_ptr<SourceHolder> source, std::shared_ptr<PeriodHolder> period,
                      std::shared_ptr<EveryHolder> every, EventSender events,
                      std::shared_ptr<async::Notify> wake, std::size_t warmup_bars);

}  // namespace poller
