#include "ostrel/worker.hpp"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <deque>
#include <type_traits>
#include <utility>
#include <variant>

#include "ostrel/client.hpp"
#include "ostrel/feed_page.hpp"
#include "ostrel/model/endpoints.hpp"
#include "ostrel/model/feed_keys.hpp"
#include "ostrel/queued_commands.hpp"
#include "ostrel/worker_events.hpp"

namespace ostrel {

namespace {

using boost::asio::experimental::awaitable_operators::operator&&;

// What one page command needs, whichever feed it is for.
struct PageRequest {
  std::string key;
  bool insider = false;
  std::optional<std::string> symbol;
  std::optional<std::string> cursor;
  std::optional<std::uint8_t> min_score;
};

class Worker {
 public:
  Worker(const std::optional<std::string>& api_key, poller::EventSender events)
      : events_(std::move(events)) {
    use_key(api_key);
  }

  // False once the application is gone.
  async::Task<bool> handle(Cmd command) {
    if (auto* set_key = std::get_if<cmd::SetKey>(&command)) {
      use_key(set_key->key);
      mode_ = PageSizeMode::Unknown;
      co_return true;
    }
    if (std::holds_alternative<cmd::Trending>(command)) co_return co_await trending();

    PageRequest request;
    if (auto* news = std::get_if<cmd::News>(&command)) {
      request =
          PageRequest{news_key(news->symbol), false, news->symbol, news->cursor, news->min_score};
    } else {
      auto& insider = std::get<cmd::Insider>(command);
      request = PageRequest{insider_key(insider.symbol), true, insider.symbol, insider.cursor,
                            insider.min_score};
    }
    co_return co_await page_command(std::move(request));
  }

 private:
  // A key that cannot be used leaves no client, like no key at all, but the user is told what is
  // wrong with it instead of being told to configure one.
  void use_key(const std::optional<std::string>& key) {
    client_.reset();
    no_client_ = std::string(NO_KEY_MESSAGE);
    if (!key) return;
    auto client = Client::create(*key);
    if (client)
      client_ = std::move(*client);
    else
      no_client_ = client.error().full_text();
  }

  async::Task<bool> trending() {
    const std::string key(TRENDING_KEY);
    if (!client_) co_return send_error(events_, key, no_client_);
    net::Pairs no_query;
    auto articles = co_await client_->get_json<std::vector<Article>>(std::string(TRENDING_PATH),
                                                                     std::move(no_query));
    if (!articles) co_return events_.send(error_event(key, articles.error(), false));
    poller::Feed feed;
    feed.key = key;
    feed.articles = std::move(*articles);
    co_return events_.send(std::move(feed));
  }

  struct Fetched {
    util::Result<NewsPage> page;
    std::optional<FeedPayload> payload;  // none when not asked for or when it failed
  };

  // A first page of a symbol's feed brings its summary along, fetched at the same time.
  async::Task<Fetched> fetch(const PageRequest& request) {
    auto page = fetch_feed_page(*client_, request.insider, request.symbol, request.cursor,
                                request.min_score, mode_);
    if (request.cursor || !request.symbol) {
      auto only_page = co_await std::move(page);
      Fetched fetched{std::move(only_page), std::nullopt};
      co_return fetched;
    }
    if (request.insider) {
      auto summary = client_->insider_summary(*request.symbol);
      co_return co_await together(std::move(page), std::move(summary));
    }
    auto summary = client_->sentiment(*request.symbol);
    co_return co_await together(std::move(page), std::move(summary));
  }

  // Waits for both; a failed summary is dropped, since the page is what the user asked for.
  template <class Summary>
  static async::Task<Fetched> together(async::Task<util::Result<NewsPage>> page,
                                       async::Task<util::Result<Summary>> summary) {
    auto both = std::move(page) && std::move(summary);
    auto [page_result, summary_result] = co_await std::move(both);
    Fetched fetched{std::move(page_result), std::nullopt};
    if (summary_result) fetched.payload = FeedPayload(std::move(*summary_result));
    co_return fetched;
  }

  async::Task<bool> page_command(PageRequest request) {
    if (!client_) co_return send_error(events_, request.key, no_client_);
    const bool append = request.cursor.has_value();
    Fetched fetched = co_await fetch(request);
    if (!fetched.page)
      co_return events_.send(error_event(request.key, fetched.page.error(), append));

    poller::Feed feed;
    feed.key = std::move(request.key);
    feed.articles = std::move(fetched.page->results);
    feed.cursor = std::move(fetched.page->next_cursor);
    feed.payload = std::move(fetched.payload);
    feed.min_score = request.min_score;
    feed.append = append;
    co_return events_.send(std::move(feed));
  }

  std::optional<Client> client_;
  std::string no_client_;  // the message for a command while there is no client
  PageSizeMode mode_ = PageSizeMode::Unknown;
  poller::EventSender events_;
};

}  // namespace

async::Task<void> run(std::optional<std::string> api_key, async::Receiver<Cmd> commands,
                      poller::EventSender events) {
  Worker worker(std::move(api_key), events);
  std::deque<Cmd> queue;
  for (;;) {
    if (queue.empty()) {
      auto command = co_await commands.recv();
      if (!command) co_return;
      queue.push_back(std::move(*command));
    }
    // Everything that arrived while the last command ran: a user who moved on while the service
    // was slow has left feeds behind that nobody waits for any more.
    while (auto more = commands.try_recv()) queue.push_back(std::move(*more));
    Cmd command = std::move(queue.front());
    queue.pop_front();
    if (auto dropped = superseded_key(command, queue)) {
      if (!events.send(poller::FeedDropped{std::move(*dropped)})) co_return;
      continue;
    }
    if (!co_await worker.handle(std::move(command))) co_return;
  }
}

}  // namespace ostrel
