/*
 * Runs the real worker against the in-process service and checks the events it sends for each
 * command. A test registers its routes, calls launch(), sends commands on one channel and takes
 * events from the other in order. The request log then shows what was asked of the service: page
 * sizes, summaries, keys and requests never made. The worker remembers the key and whether large
 * pages are accepted, so the order of commands within a test matters. Closing either channel is
 * how the worker is told to end.
 */
#include "ostrel/worker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "async/channel.hpp"
#include "fake_service.hpp"
#include "ostrel/cmd.hpp"
#include "ostrel/model/endpoints.hpp"
#include "ostrel/worker_events.hpp"
#include "support/deadline.hpp"

namespace {

using namespace ostrel;
using namespace std::chrono_literals;
using ostrel_test::FakeService;
using ostrel_test::Rendezvous;

constexpr auto PATIENCE = 30s;  // far beyond any real answer; only a broken worker waits this long

// The uid is pasted in as it is, so it must not contain characters that JSON would need escaped.
std::string article_json(const std::string& uid) {
  return R"({"original":{"uid":")" + uid + R"(","title":"T )" + uid + R"("}})";
}

// Holds the test's end of both channels. The runtime, server and log belong to the base class, so
// they are destroyed after the members declared here.
class WorkerTest : public FakeService {
 protected:
  void TearDown() override {
    // End the worker before the runtime goes, so no channel outlives it.
    if (commands_) {
      // Dropping the sender closes the command channel, which makes the worker return. The wait
      // reads events_, so a test that gives up events_ must also reset commands_ itself to skip
      // this branch.
      commands_.reset();
      wait_until_closed();
    }
  }

  // Starts the server and the worker.
  void launch(std::optional<std::string> key = "k-1") {
    // The server's address has to be in the environment before the worker starts and can look for
    // it.
    start();
    auto [command_tx, command_rx] = async::make_channel<Cmd>(runtime.executor());
    auto [event_tx, event_rx] = async::make_channel<poller::SourceEvent>(runtime.executor());
    commands_.emplace(std::move(command_tx));
    events_.emplace(std::move(event_rx));
    // The worker takes over the other two channel ends, so its return shows up on the test's side
    // as a closed channel.
    runtime.spawn(ostrel::run(std::move(key), std::move(command_rx), std::move(event_tx)));
  }

  // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test runs
  // on.
  void send(Cmd command) { ASSERT_TRUE(commands_->send(std::move(command))); }

  poller::SourceEvent next_event() {
    std::optional<poller::SourceEvent> event;
    // try_recv takes the event out of the channel, so the check has to store it in the same step
    // or it would be lost.
    const auto received = [&] { return (event = events_->try_recv()).has_value(); };
    if (testing_support::wait_until(received, PATIENCE)) return std::move(*event);
    ADD_FAILURE() << "no event from the worker";
    return poller::FeedError{"<none>", "<timed out>"};
  }

  template <class T>
  T next() {
    // The event is used up even when it is of another type, so tests must ask for events in the
    // exact order they are sent. T needs a default constructor for the failure case.
    auto event = next_event();
    if (auto* wanted = std::get_if<T>(&event)) return std::move(*wanted);
    ADD_FAILURE() << "unexpected event variant " << event.index();
    return T{};
  }

  // True once the worker has dropped its event sender (it has returned).
  bool wait_until_closed() {
    return testing_support::wait_until([this] { return events_->closed(); }, PATIENCE);
  }

  // A news or insider page route: a cursor-less page continues with "p2"; a "p2" page is last.
  void page_route(const std::string& path,
                  std::function<bool(const httplib::Request&)> reject_large = {}) {
    // The predicate is captured by value because the route outlives this call. Logging comes
    // before the refusal, so rejected large pages appear in page_sizes() too.
    server.server.Get(path, [this, reject_large](const httplib::Request& q, httplib::Response& r) {
      log.add(q);
      if (reject_large && q.get_param_value("page_size") == "50" && reject_large(q)) {
        return json(r, 400, R"({"detail":"page_size above plan maximum"})");
      }
      const std::string symbol = q.has_param("symbol") ? q.get_param_value("symbol") : "mkt";
      // Any cursor counts as the second page, and leaving out next_cursor marks that page as the
      // last.
      if (q.has_param("cursor")) {
        return json(r, 200, R"({"results":[)" + article_json(symbol + "-old") + "]}");
      }
      json(r, 200,
           R"({"results":[)" + article_json(symbol + "-1") + "," + article_json(symbol + "-2") +
               R"(],"next_cursor":"p2"})");
    });
  }

  void summary_routes() {
    // The pattern matches any symbol, so one route serves each ticker a test asks about. The real
    // symbol is kept in the logged path.
    server.server.Get(R"(/api/symbols/([^/]+)/sentiment-summary/)",
                      [this](const httplib::Request& q, httplib::Response& r) {
                        log.add(q);
                        json(r, 200, R"({"days":7,"total":3,"bullish":2,"neutral":1,"bearish":0})");
                      });
    server.server.Get(R"(/api/symbols/([^/]+)/insider-summary/)", [this](const httplib::Request& q,
                                                                         httplib::Response& r) {
      log.add(q);
      json(r, 200, R"({"days":30,"total_transactions":4,"buy_count":1,"sell_count":3})");
    });
  }

  // Sizes are listed in the order the requests arrived, for one path only, so summary requests do
  // not mix in.
  std::vector<std::string> page_sizes(const std::string& path) {
    std::vector<std::string> sizes;
    for (const auto& r : log.to(path)) sizes.push_back(r.param("page_size"));
    return sizes;
  }

  // Both ends are empty until launch(). They are optional so that a test can drop one of them
  // midway and watch the worker react.
  std::optional<async::Sender<Cmd>> commands_;
  std::optional<async::Receiver<poller::SourceEvent>> events_;
};

TEST_F(WorkerTest, TickerFirstPageComesWithItsSentimentSummary) {
  page_route("/api/news/");
  summary_routes();
  launch();

  // The fields are the symbol, the cursor (none for a first page) and the minimum score, which is
  // sent as min_relevance and comes back in the feed.
  send(cmd::News{"AAPL", std::nullopt, 6});
  auto feed = next<poller::Feed>();
  EXPECT_EQ(feed.key, "AAPL");
  ASSERT_EQ(feed.articles.size(), 2u);
  EXPECT_EQ(feed.articles[0].original.uid, "AAPL-1");
  EXPECT_EQ(feed.cursor, "p2");
  // These are the numbers from the summary route, so the payload really came from the second
  // request.
  EXPECT_EQ(feed.payload, FeedPayload(SentimentSummary{7, 3, 2, 1, 0}));
  EXPECT_EQ(feed.min_score, 6);
  EXPECT_FALSE(feed.append);
  EXPECT_EQ(log.to("/api/news/")[0].param("min_relevance"), "6");

  // A further page asks for no summary and is appended.
  send(cmd::News{"AAPL", "p2", 6});
  auto more = next<poller::Feed>();
  EXPECT_EQ(more.key, "AAPL");
  EXPECT_TRUE(more.append);
  EXPECT_FALSE(more.payload);
  EXPECT_FALSE(more.cursor);
  ASSERT_EQ(more.articles.size(), 1u);
  EXPECT_EQ(more.articles[0].original.uid, "AAPL-old");
  // The count is still one after two pages, so the further page made no summary request.
  EXPECT_EQ(log.to("/api/symbols/AAPL/sentiment-summary/").size(), 1u);
}

TEST_F(WorkerTest, MarketNewsCollapsesStoriesAndHasNoSummary) {
  page_route("/api/news/");
  summary_routes();
  launch();

  send(cmd::News{std::nullopt, std::nullopt, 5});
  auto feed = next<poller::Feed>();
  EXPECT_EQ(feed.key, "*");
  EXPECT_FALSE(feed.payload);
  const auto requests = log.all();
  // Exactly one request proves that no summary was asked for without a ticker. The query
  // comparison includes the order of the pairs.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query,
            (net::Pairs{{"collapse", "story"}, {"page_size", "20"}, {"min_relevance", "5"}}));
}

TEST_F(WorkerTest, InsiderFirstPageComesWithItsInsiderSummary) {
  page_route("/api/news/insider/");
  summary_routes();
  launch();

  send(cmd::Insider{"NVDA", std::nullopt, 3});
  auto feed = next<poller::Feed>();
  // The "ins:" prefix keeps a ticker's insider feed apart from its news feed, whose key is the
  // bare symbol.
  EXPECT_EQ(feed.key, "ins:NVDA");
  ASSERT_TRUE(feed.payload);
  ASSERT_TRUE(std::holds_alternative<InsiderSummary>(*feed.payload));
  EXPECT_EQ(std::get<InsiderSummary>(*feed.payload).sell_count, 3);
  EXPECT_EQ(feed.min_score, 3);

  send(cmd::Insider{"NVDA", "p2", 3});
  auto more = next<poller::Feed>();
  EXPECT_EQ(more.key, "ins:NVDA");
  EXPECT_TRUE(more.append);
  EXPECT_FALSE(more.payload);
  EXPECT_EQ(log.to("/api/symbols/NVDA/insider-summary/").size(), 1u);
  // Index 1 is the further page. It carries the cursor and asks for 50 articles, where a first
  // page starts out with 20.
  EXPECT_EQ(
      log.to("/api/news/insider/")[1].query,
      (net::Pairs{
          {"symbol", "NVDA"}, {"cursor", "p2"}, {"page_size", "50"}, {"min_relevance", "3"}}));
}

TEST_F(WorkerTest, PageAndSummaryAreInFlightTogether) {
  // Each pair needs its own Rendezvous: the count of arrivals never goes down, so a shared one
  // would let the second pair through without meeting.
  Rendezvous both_news(2);
  Rendezvous both_insider(2);
  std::atomic<int> overlapped{0};
  // This runs on the server's threads, possibly two at once, which is why the counter is atomic.
  auto meet = [&](Rendezvous& rendezvous, httplib::Response& r, const std::string& body) {
    if (rendezvous.arrive()) ++overlapped;
    json(r, 200, body);
  };
  server.server.Get("/api/news/", [&](const httplib::Request&, httplib::Response& r) {
    meet(both_news, r, R"({"results":[]})");
  });
  server.server.Get(
      "/api/symbols/AAPL/sentiment-summary/",
      [&](const httplib::Request&, httplib::Response& r) { meet(both_news, r, R"({"total":1})"); });
  server.server.Get("/api/news/insider/", [&](const httplib::Request&, httplib::Response& r) {
    meet(both_insider, r, R"({"results":[]})");
  });
  server.server.Get("/api/symbols/AAPL/insider-summary/",
                    [&](const httplib::Request&, httplib::Response& r) {
                      meet(both_insider, r, R"({"days":30})");
                    });
  launch();

  send(cmd::News{"AAPL", std::nullopt, 5});
  EXPECT_TRUE(next<poller::Feed>().payload);
  send(cmd::Insider{"AAPL", std::nullopt, 5});
  EXPECT_TRUE(next<poller::Feed>().payload);
  // Had the requests been made in sequence, the first handler of a pair would give up after ten
  // seconds and go uncounted, leaving the total below four.
  EXPECT_EQ(overlapped.load(), 4);  // every handler met its partner
}

TEST_F(WorkerTest, FailedSummaryIsDroppedSilently) {
  page_route("/api/news/");
  // The two summaries fail in different ways: this one with a status of 500, the insider one with
  // a 200 whose fractional day count cannot be read.
  server.server.Get(R"(/api/symbols/([^/]+)/sentiment-summary/)",
                    [this](const httplib::Request&, httplib::Response& r) { json(r, 500, "{}"); });
  server.server.Get(
      R"(/api/symbols/([^/]+)/insider-summary/)",
      [this](const httplib::Request&, httplib::Response& r) { json(r, 200, R"({"days":1.5})"); });
  page_route("/api/news/insider/");
  launch();

  send(cmd::News{"AAPL", std::nullopt, 5});
  auto feed = next<poller::Feed>();
  EXPECT_EQ(feed.articles.size(), 2u);
  // The articles arrive with an empty payload, and no error event comes before the next feed.
  EXPECT_FALSE(feed.payload);

  send(cmd::Insider{"AAPL", std::nullopt, 5});
  auto insider = next<poller::Feed>();
  EXPECT_EQ(insider.articles.size(), 2u);
  EXPECT_FALSE(insider.payload);
}

TEST_F(WorkerTest, LargePagesOnceAcceptedAndAfterAKeyChangeSmallAgain) {
  page_route("/api/news/");
  summary_routes();
  launch();

  send(cmd::News{"AAPL", std::nullopt, 5});  // first page: 20
  next<poller::Feed>();
  send(cmd::News{"AAPL", "p2", 5});  // further page: 50, accepted
  next<poller::Feed>();
  send(cmd::News{"MSFT", std::nullopt, 5});  // first pages now 50 too
  next<poller::Feed>();
  // SetKey sends no event of its own. Commands are handled in order, so the request after it
  // already uses the new key.
  send(cmd::SetKey{"k-2"});  // a new key forgets what the plan accepts
  send(cmd::News{"MSFT", std::nullopt, 5});
  next<poller::Feed>();
  EXPECT_EQ(page_sizes("/api/news/"), (std::vector<std::string>{"20", "50", "50", "20"}));
  // The last request carries the new key, so the return to 20 came with the change of key.
  EXPECT_EQ(log.to("/api/news/").back().authorization, "Bearer k-2");
}

TEST_F(WorkerTest, RejectedLargePageIsRepeatedOnceSmallAndStaysSmall) {
  // The predicate agrees to every refusal, so each request for 50 gets a 400.
  page_route("/api/news/insider/", [](const httplib::Request&) { return true; });
  summary_routes();
  launch();

  send(cmd::Insider{"AAPL", std::nullopt, 5});  // 20
  next<poller::Feed>();
  send(cmd::Insider{"AAPL", "p2", 5});  // 50 rejected, repeated with 20
  // The caller sees one ordinary appended page, and the refused attempt leaves no event behind.
  auto more = next<poller::Feed>();
  EXPECT_TRUE(more.append);
  EXPECT_EQ(more.articles.size(), 1u);
  send(cmd::Insider{"AAPL", "p2", 5});  // 20 from now on
  next<poller::Feed>();
  send(cmd::Insider{"TSLA", std::nullopt, 5});
  next<poller::Feed>();
  // Four commands make five requests, the extra one being the repeat. After the refusal, further
  // pages ask for 20 as well.
  EXPECT_EQ(page_sizes("/api/news/insider/"),
            (std::vector<std::string>{"20", "50", "20", "20", "20"}));
  // The repeat is the same request but for its size.
  const auto requests = log.to("/api/news/insider/");
  EXPECT_EQ(
      requests[2].query,
      (net::Pairs{
          {"symbol", "AAPL"}, {"cursor", "p2"}, {"page_size", "20"}, {"min_relevance", "5"}}));
}

TEST_F(WorkerTest, NoRepeatOnceLargePagesWereAcceptedOrForOtherFailures) {
  // Set by the test's thread and read by the server's, so it is atomic. It changes only after the
  // previous answer has arrived, when no request is under way.
  std::atomic<int> reject_status{0};  // 0: accept large pages
  server.server.Get("/api/news/", [&](const httplib::Request& q, httplib::Response& r) {
    log.add(q);
    if (q.get_param_value("page_size") == "50" && reject_status != 0) {
      return json(r, reject_status, R"({"detail":"nope"})");
    }
    json(r, 200, R"({"results":[],"next_cursor":"p2"})");
  });
  launch();

  // Unknown mode, a 500 for the large page: its error is the answer, no repeat, mode unchanged.
  reject_status = 500;
  // Market news has no summary, so one route is enough. The cursor makes this a further page,
  // which is why the failure comes back as MoreError.
  send(cmd::News{std::nullopt, "p2", 5});
  auto failed = next<poller::MoreError>();
  EXPECT_EQ(failed.key, "*");
  EXPECT_EQ(failed.message, "Ostrel API 500 Internal Server Error: nope");
  EXPECT_FALSE(failed.limit);

  // A 500 says nothing about page size, so the worker still does not know whether large pages work
  // and tries 50 again.
  reject_status = 0;
  send(cmd::News{std::nullopt, "p2", 5});  // still tries 50, and it works now
  next<poller::Feed>();

  // Large pages accepted: a later 400 is just an error.
  reject_status = 400;
  // Once a page of 50 has been accepted, a 400 cannot be about the size, so it is reported and not
  // repeated.
  send(cmd::News{std::nullopt, "p2", 5});
  EXPECT_EQ(next<poller::MoreError>().message, "Ostrel API 400 Bad Request: nope");
  // Three commands made three requests, so nothing was repeated.
  EXPECT_EQ(page_sizes("/api/news/"), (std::vector<std::string>{"50", "50", "50"}));
}

TEST_F(WorkerTest, ErrorsBecomeFeedErrorOrMoreErrorWithTheLimitFlag) {
  server.server.Get("/api/news/", [&](const httplib::Request& q, httplib::Response& r) {
    // The cursor decides which failure is served, so a single route covers both the first page and
    // the further one.
    if (q.has_param("cursor")) return json(r, 403, R"({"extra":{"reason":"archive_horizon"}})");
    json(r, 401, "{}");
  });
  // The summary succeeds here, yet the page's error alone becomes the answer.
  server.server.Get(R"(/api/symbols/([^/]+)/sentiment-summary/)",
                    [this](const httplib::Request&, httplib::Response& r) { json(r, 200, "{}"); });
  server.server.Get("/api/news/trending/", [this](const httplib::Request&, httplib::Response& r) {
    json(r, 200, R"([{"original":{"uid":"t"}},{"enrichment":{}}])");
  });
  launch();

  send(cmd::News{"AAPL", std::nullopt, 5});
  auto first = next<poller::FeedError>();
  EXPECT_EQ(first.key, "AAPL");
  // Finding the text at position 0 means the message starts with it; more may follow.
  EXPECT_EQ(first.message.rfind("invalid Ostrel API key", 0), 0u);
  EXPECT_TRUE(first.key_rejected);

  send(cmd::News{"AAPL", "p2", 5});
  auto more = next<poller::MoreError>();
  EXPECT_EQ(more.key, "AAPL");
  EXPECT_EQ(more.message, "plan archive limit · upgrade: " + std::string(SITE_HOST) + "/pricing");
  EXPECT_TRUE(more.limit);
  EXPECT_FALSE(more.key_rejected);

  send(cmd::Trending{});
  // Trending has no further pages, so its failure is a FeedError. One element without "original"
  // spoils the whole list, and the message names the missing member.
  auto trending = next<poller::FeedError>();
  EXPECT_EQ(trending.key, "~trending");
  EXPECT_EQ(trending.message.rfind("bad JSON from Ostrel: ", 0), 0u);
  EXPECT_NE(trending.message.find("original"), std::string::npos);
}

// While the service is slow the user moves on: of the requests queued meanwhile, only the newest
// of each view is fetched; the others are answered FeedDropped without a request.
TEST_F(WorkerTest, QueuedRequestsForFeedsLeftBehindAreDropped) {
  // The promise works as a gate: the HOLD handler blocks until its value is set. If the test
  // returns early, destroying the promise ends the wait too.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  server.server.Get("/api/news/", [&, released](const httplib::Request& q, httplib::Response& r) {
    log.add(q);
    if (q.get_param_value("symbol") == "HOLD") released.wait();
    json(r, 200, R"({"results":[]})");
  });
  server.server.Get("/api/news/insider/", [&](const httplib::Request& q, httplib::Response& r) {
    log.add(q);
    json(r, 200, R"({"results":[]})");
  });
  summary_routes();
  launch();

  send(cmd::News{"HOLD", std::nullopt, 5});
  // The worker must be busy with HOLD before anything else is queued. Otherwise HOLD could itself
  // be an older news request that is left behind.
  ASSERT_TRUE(testing_support::wait_until([&] { return log.to("/api/news/").size() == 1; }));
  send(cmd::News{"MSFT", std::nullopt, 5});
  send(cmd::Insider{"X", std::nullopt, 5});
  send(cmd::News{"NVDA", std::nullopt, 5});
  send(cmd::Insider{"Y", std::nullopt, 5});
  // The gate opens only now, so all four later commands are waiting when the worker looks at the
  // queue again.
  release.set_value();

  EXPECT_EQ(next<poller::Feed>().key, "HOLD");
  // NVDA replaces MSFT among the news requests and Y replaces X among the insider ones. Each view
  // is judged separately, and the events keep the order of the commands.
  EXPECT_EQ(next<poller::FeedDropped>().key, "MSFT");
  EXPECT_EQ(next<poller::FeedDropped>().key, "ins:X");
  EXPECT_EQ(next<poller::Feed>().key, "NVDA");
  EXPECT_EQ(next<poller::Feed>().key, "ins:Y");
  std::vector<std::string> asked;
  for (const auto& r : log.all()) asked.push_back(r.path + " " + r.param("symbol"));
  // A page and its summary are in flight together and may arrive in either order, so the list is
  // sorted before comparing.
  std::sort(asked.begin(), asked.end());
  // Neither MSFT nor X was asked for. Summary requests have the symbol in the path and not in the
  // query, hence "<absent>".
  EXPECT_EQ(asked,
            (std::vector<std::string>{"/api/news/ HOLD", "/api/news/ NVDA", "/api/news/insider/ Y",
                                      "/api/symbols/HOLD/sentiment-summary/ <absent>",
                                      "/api/symbols/NVDA/sentiment-summary/ <absent>",
                                      "/api/symbols/Y/insider-summary/ <absent>"}));
}

TEST_F(WorkerTest, TrendingIsAPlainArrayWithoutPaging) {
  server.server.Get("/api/news/trending/", [this](const httplib::Request& q, httplib::Response& r) {
    log.add(q);
    json(r, 200, "[" + article_json("t1") + "," + article_json("t2") + "]");
  });
  launch();

  send(cmd::Trending{});
  auto feed = next<poller::Feed>();
  EXPECT_EQ(feed.key, "~trending");
  ASSERT_EQ(feed.articles.size(), 2u);
  EXPECT_EQ(feed.articles[1].original.uid, "t2");
  EXPECT_FALSE(feed.cursor);
  EXPECT_FALSE(feed.payload);
  EXPECT_FALSE(feed.min_score);
  EXPECT_FALSE(feed.append);
  // One request with an empty query: no page size, no cursor and no minimum score.
  ASSERT_EQ(log.all().size(), 1u);
  EXPECT_TRUE(log.all()[0].query.empty());
}

TEST_F(WorkerTest, WithoutKeyEveryRequestFailsAtOnceWithoutTraffic) {
  // The route matches any path, so a request of any kind would show up in the log.
  server.server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) {
    log.add(q);
    json(r, 200, R"({"results":[]})");
  });
  launch(std::nullopt);

  // One at a time: queued behind each other, the older news requests would be skipped.
  const std::pair<Cmd, std::string> requests[] = {
      {cmd::News{"AAPL", std::nullopt, 5}, "AAPL"},
      {cmd::News{"AAPL", "p2", 5}, "AAPL"},
      {cmd::Trending{}, "~trending"},
      {cmd::Insider{"AAPL", std::nullopt, 5}, "ins:AAPL"},
  };
  for (const auto& [request, key] : requests) {
    send(request);
    // Without a key even the request for a further page is answered with FeedError, not MoreError,
    // since the feed as a whole cannot work.
    auto error = next<poller::FeedError>();
    EXPECT_EQ(error.key, key);
    EXPECT_EQ(error.message, "no Ostrel API key configured");
  }

  // A key makes requests work; removing it again stops them.
  send(cmd::SetKey{"k-1"});
  // The catch-all route answers the summary with the same body, whose unknown member is skipped,
  // so both requests succeed.
  send(cmd::News{"AAPL", std::nullopt, 5});
  next<poller::Feed>();
  send(cmd::SetKey{std::nullopt});
  send(cmd::Trending{});
  EXPECT_EQ(next<poller::FeedError>().message, "no Ostrel API key configured");
  // The trending request after the key was removed added nothing to the count.
  EXPECT_EQ(log.all().size(), 2u);  // the one page and its summary
}

// A key that cannot be sent (a control character, often a pasted line break) leaves no client
// either, but the user is told what is wrong with it rather than to configure one.
TEST_F(WorkerTest, AnUnusableKeyIsNamedAsSuchWithoutShowingIt) {
  server.server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) {
    log.add(q);
    json(r, 200, R"({"results":[]})");
  });
  // The two ways a key gets in are both covered: this one at the start and a later one through
  // SetKey.
  launch("k-pasted\n");
  send(cmd::News{"AAPL", std::nullopt, 5});
  auto pasted = next<poller::FeedError>();
  send(cmd::SetKey{"k-typed\x1b"});
  send(cmd::Trending{});
  auto typed = next<poller::FeedError>();
  EXPECT_EQ(pasted.message, "invalid Ostrel API key: header value contains the control byte 0x0A");
  EXPECT_EQ(typed.message, "invalid Ostrel API key: header value contains the control byte 0x1B");
  for (const auto& error : {pasted, typed}) {
    // Both keys begin with "k-", so its absence shows that the message names the offending byte
    // without quoting the key.
    EXPECT_EQ(error.message.find("k-"), std::string::npos);
  }
  EXPECT_TRUE(log.all().empty());
}

TEST_F(WorkerTest, EndsWhenTheCommandChannelCloses) {
  launch();
  // No command was sent, so the worker has to notice the closing while it is idle.
  commands_.reset();
  EXPECT_TRUE(wait_until_closed());
}

TEST_F(WorkerTest, EndsWhenTheApplicationStopsTakingEvents) {
  server.server.Get(".*",
                    [this](const httplib::Request&, httplib::Response& r) { json(r, 200, "[]"); });
  launch();
  // The worker learns that nobody is listening only when it tries to deliver an event, so a
  // command has to follow.
  events_.reset();
  send(cmd::Trending{});  // its answer cannot be delivered: the worker returns
  // send() returns false once the worker has dropped its receiver. Until then the extra commands
  // do no harm.
  const auto refused = [this] { return !commands_->send(cmd::Trending{}); };
  EXPECT_TRUE(testing_support::wait_until(refused, PATIENCE));
  // With the sender gone, TearDown() does not wait on events_, which is already empty.
  commands_.reset();
}

// The append flag alone chooses between FeedError and MoreError. The limit flag is worked out from
// the message text, so rewording the plan limit message would affect it.
TEST(ErrorEvent, AppendDecidesTheVariantAndTheTextTheLimit) {
  const util::Error cause("timed out");
  const util::Error transport("request failed", cause);
  auto first = error_event("AAPL", transport, false);
  ASSERT_TRUE(std::holds_alternative<poller::FeedError>(first));
  EXPECT_EQ(std::get<poller::FeedError>(first).message, "request failed: timed out");

  auto more = error_event("AAPL", transport, true);
  ASSERT_TRUE(std::holds_alternative<poller::MoreError>(more));
  EXPECT_FALSE(std::get<poller::MoreError>(more).limit);

  // The error is made by hand with a different address, so the flag cannot depend on the real site
  // host.
  auto limit = error_event("*", util::Error("plan archive limit · upgrade: x/pricing"), true);
  EXPECT_TRUE(std::get<poller::MoreError>(limit).limit);
}

}  // namespace
