/*
 * Connects awaiting coroutines to the transfer engine. Client::get builds a TransferSpec and
 * suspends; Initiation wraps the coroutine's handler in a completion, registers the transfer's id
 * with the context's tracker and hands both to the engine. A result or a cancellation comes back
 * through complete(), which posts the handler to its own executor. If the context shuts down
 * first, the tracker abandons what is still registered.
 */
#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/execution_context.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <mutex>
#include <set>

#include "net/engine.hpp"
#include "net/http.hpp"

namespace net {

namespace asio = boost::asio;

namespace {

using Signature = void(util::Result<Response>);

// Remembers the transfers whose completions belong to one execution context, so that when the
// context shuts down their completions (and the coroutine frames they own) are destroyed while
// the context is still whole, instead of being posted to it later.
class TransferTracker : public asio::execution_context::service {
 public:
  static inline asio::execution_context::id id;
  explicit TransferTracker(asio::execution_context& ctx) : service(ctx) {}

  void add(std::uint64_t transfer) {
    std::lock_guard lock(mutex_);
    ids_.insert(transfer);
  }
  void remove(std::uint64_t transfer) {
    std::lock_guard lock(mutex_);
    ids_.erase(transfer);
  }

 private:
  void shutdown() override {
    std::set<std::uint64_t> ids;
    {
      std::lock_guard lock(mutex_);
      // The ids are taken out so that abandon() runs without this lock. The engine calls
      // complete(), and so remove(), while holding its own mutex; taking the two locks in the
      // opposite order here could deadlock.
      ids.swap(ids_);
    }
    for (auto transfer : ids) detail::Engine::instance().abandon(transfer);
  }

  std::mutex mutex_;
  std::set<std::uint64_t> ids_;
};

template <class Handler>
class HandlerCompletion : public detail::Completion {
 public:
  HandlerCompletion(Handler handler, TransferTracker& tracker)
      : handler_(std::move(handler)),
        work_(asio::make_work_guard(asio::get_associated_executor(handler_))),
        tracker_(tracker) {}

  void set_id(std::uint64_t id) { id_ = id; }

  void complete(util::Result<Response> result) override {
    // From here on the posted handler belongs to the context's queue, so shutdown has nothing left
    // to abandon for this id.
    tracker_.remove(id_);
    auto executor = work_.get_executor();
    // Posted, not called directly: this runs with the engine mutex held, and a resumed coroutine
    // may start another request, which needs that mutex.
    asio::post(executor, [handler = std::move(handler_), result = std::move(result),
                          work = std::move(work_)]() mutable {
      // Unhooks the cancel callback before the coroutine resumes, as the transfer it names is
      // over.
      asio::get_associated_cancellation_slot(handler).clear();
      std::move(handler)(std::move(result));
    });
  }

 private:
  // Must stay declared before `work_`, whose initialiser reads the executor from it.
  Handler handler_;
  // Keeps the context's run loop from ending for lack of work while the transfer is in flight on
  // the engine thread.
  asio::executor_work_guard<asio::associated_executor_t<Handler>> work_;
  TransferTracker& tracker_;
  std::uint64_t id_ = 0;
};

struct Initiation {
  template <class Handler>
  void operator()(Handler&& handler, detail::TransferSpec spec) const {
    using Decayed = std::decay_t<Handler>;
    auto executor = asio::get_associated_executor(handler);
    auto& tracker =
        asio::use_service<TransferTracker>(asio::query(executor, asio::execution::context));
    // Executor and slot are read before the handler is moved into the completion.
    auto slot = asio::get_associated_cancellation_slot(handler);
    auto completion =
        std::make_unique<HandlerCompletion<Decayed>>(std::forward<Handler>(handler), tracker);
    auto& engine = detail::Engine::instance();
    // Everything that refers to the id is set up before the transfer starts: it may complete
    // on the engine thread at once.
    auto id = engine.reserve_id();
    completion->set_id(id);
    tracker.add(id);
    if (slot.is_connected()) {
      // Captures the id, not a pointer, so a cancellation after the end finds no transfer and does
      // nothing.
      slot.assign([id](asio::cancellation_type) { detail::Engine::instance().cancel(id); });
    }
    engine.start(id, std::move(spec), std::move(completion));
  }
};

}  // namespace

async::Task<util::Result<Response>> Client::get(Request request) const {
  detail::TransferSpec spec;
  spec.url = with_query(request.url, request.query);
  spec.headers = options_.default_headers;
  // Appended after the defaults without replacing a default of the same name.
  for (auto& header : request.headers) spec.headers.push_back(std::move(header));
  spec.user_agent = options_.user_agent;
  spec.timeout_ms = static_cast<long>(options_.timeout.count());
  spec.max_body_bytes = options_.max_body_bytes;
  co_return co_await asio::async_initiate<const asio::use_awaitable_t<>, Signature>(
      Initiation{}, asio::use_awaitable, std::move(spec));
}

}  // namespace net
