#include "poller/poller.hpp"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

#include "util/duration.hpp"

namespace poller {

namespace asio = boost::asio;

namespace {

// Seconds of history each warm-up bar needs: six bar widths for the intraday intervals (markets
// are closed most of the day), one and a half days for daily bars.
std::int64_t margin_per_bar(market::Interval interval) {
  if (interval == market::Interval::D1) return 259200 / 2;
  return market::length_seconds(interval) * 6;
}

// One finished fetch task; no result when the task ended abnormally (threw or was cancelled).
struct Outcome {
  std::size_t index = 0;
  std::optional<util::Result<market::TickerData>> result;
};

using Strand = asio::strand<async::Executor>;

// The fetch tasks of one cycle, the means to cancel them, and their outcomes in completion order.
// Every task's completion handler shares it, so the signals outlive the tasks that listen to them
// even after the poller is gone. A signal is only emitted on its task's strand, where the task
// runs. (Nothing here notifies from a destructor: at runtime shutdown the frames are destroyed
// while the channel service is already shut down.)
struct Cycle {
  Cycle(std::size_t size, const async::Executor& executor)
      : signals(size), finished(size, false), ready(executor) {}

  void arrive(Outcome outcome) {
    {
      std::lock_guard lock(mutex);
      outcomes.push_back(std::move(outcome));
    }
    ready.notify();
  }

  async::Task<Outcome> next() {
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (!outcomes.empty()) {
          Outcome outcome = std::move(outcomes.front());
          outcomes.pop_front();
          co_return outcome;
        }
      }
      co_await ready.wait();
    }
  }

  std::vector<asio::cancellation_signal> signals;
  std::vector<Strand> strands;
  std::vector<bool> finished;  // touched by the cycle's own coroutine only

  std::mutex mutex;
  std::deque<Outcome> outcomes;
  async::Notify ready;
};

// Holds the source alive for as long as its fetch runs, even when the holder is replaced.
async::Task<util::Result<market::TickerData>> fetch_one(source::SharedSource source,
                                                        std::string symbol, market::Range range,
                                                        market::Interval interval) {
  co_return co_await source->fetch(std::move(symbol), range, interval);
}

void start_fetches(const std::shared_ptr<Cycle>& cycle, const async::Executor& executor,
                   const std::vector<std::string>& symbols, const source::SharedSource& source,
                   market::Range range, market::Interval interval) {
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    Strand strand = asio::make_strand(executor);
    cycle->strands.push_back(strand);
    auto on_done = [cycle, i](std::exception_ptr failure, util::Result<market::TickerData> result) {
      Outcome outcome{i, std::nullopt};
      if (!failure) outcome.result = std::move(result);
      cycle->arrive(std::move(outcome));
    };
    asio::co_spawn(strand, fetch_one(source, symbols[i], range, interval),
                   asio::bind_cancellation_slot(cycle->signals[i].slot(), std::move(on_done)));
  }
}

void cancel_unfinished(const std::shared_ptr<Cycle>& cycle) {
  for (std::size_t i = 0; i < cycle->signals.size(); ++i) {
    if (cycle->finished[i]) continue;
    asio::post(cycle->strands[i],
               [cycle, i] { cycle->signals[i].emit(asio::cancellation_type::terminal); });
  }
}

SourceEvent event_for(std::string symbol, util::Result<market::TickerData> result) {
  if (result) return Data{std::move(symbol), std::move(*result)};
  return SymbolError{std::move(symbol), result.error().full_text()};
}

// Runs one cycle; false when the application has gone.
async::Task<bool> poll_cycle(const std::vector<std::string>& symbols, source::SharedSource source,
                             market::Period period, const EventSender& events) {
  if (symbols.empty()) co_return true;
  async::Executor executor = co_await asio::this_coro::executor;
  auto cycle = std::make_shared<Cycle>(symbols.size(), executor);
  start_fetches(cycle, executor, symbols, source, period.range, period.interval);

  for (std::size_t done = 0; done < symbols.size(); ++done) {
    Outcome outcome = co_await cycle->next();
    cycle->finished[outcome.index] = true;
    if (!outcome.result) continue;
    if (!events.send(event_for(symbols[outcome.index], std::move(*outcome.result)))) {
      cancel_unfinished(cycle);
      co_return false;
    }
  }
  co_return true;
}

}  // namespace

market::Range fetch_range(market::Range range, market::Interval interval, std::size_t warmup_bars) {
  const std::int64_t total = market::span_seconds(range) +
                             static_cast<std::int64_t>(warmup_bars) * margin_per_bar(interval);
  for (market::Range candidate : market::ALL_RANGES) {
    if (candidate != market::Range::Y2 && market::span_seconds(candidate) >= total)
      return candidate;
  }
  return market::Range::Y2;
}

async::Task<void> run(std::shared_ptr<WatchlistHolder> watchlist,
                      std::shared_ptr<SourceHolder> source, std::shared_ptr<PeriodHolder> period,
                      std::shared_ptr<EveryHolder> every, EventSender events,
                      std::shared_ptr<async::Notify> wake, std::size_t warmup_bars) {
  for (;;) {
    const std::vector<std::string> symbols = watchlist->read();
    source::SharedSource current = source->read();
    market::Period selected = period->read();
    market::Period fetched{fetch_range(selected.range, selected.interval, warmup_bars),
                           selected.interval};
    if (!co_await poll_cycle(symbols, current, fetched, events)) co_return;
    // A wake-up that came while the cycle ran and changed neither the watchlist, the source nor
    // the period was a refresh: the cycle that just ended already answered it.
    if (wake->take() &&
        (watchlist->read() != symbols || source->read() != current || period->read() != selected)) {
      continue;
    }
    const auto pause = util::saturating_cast<std::chrono::steady_clock::duration>(every->read());
    co_await wake->wait_for(pause);
  }
}

}  // namespace poller
