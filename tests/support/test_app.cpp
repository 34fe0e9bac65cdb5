#include "support/test_app.hpp"

#include <utility>

#include "async/notify.hpp"
#include "config/config.hpp"
#include "source/source.hpp"

namespace testing_support {

namespace {

// Far from the clock's epoch, so that tests may step back in time without underflow.
constexpr auto kStart = std::chrono::hours(24 * 365);

}  // namespace

TestApp::TestApp(TestAppOptions options)
    : runtime(std::make_unique<async::Runtime>(2)), clock(app::Instant(kStart)) {
  auto [event_tx, event_rx] = async::make_channel<poller::SourceEvent>(runtime->executor());
  auto [cmd_tx, cmd_rx] = async::make_channel<ostrel::Cmd>(runtime->executor());
  events.emplace(std::move(event_tx));
  commands.emplace(std::move(cmd_rx));
  wake = std::make_shared<async::Notify>(runtime->executor());

  auto source = source::make_source("yahoo", config::Config{});
  const market::Period period{};
  app::AppInputs inputs{
      .config = {},
      .config_path = std::nullopt,
      .resolved = {},
      .symbols = std::move(options.symbols),
      .source = std::make_shared<SourceHolder>(source ? *source : nullptr),
      .source_name = "yahoo",
      .period = std::make_shared<PeriodHolder>(period),
      .initial_period = period,
      .every = std::make_shared<EveryHolder>(std::chrono::seconds(15)),
      .events = std::move(event_rx),
      .wake = wake,
      .cmd_tx = std::move(cmd_tx),
      .news_enabled = options.news_enabled,
      .open_settings = options.open_settings,
  };
  if (options.adjust) options.adjust(inputs);

  app = std::make_unique<app::App>(std::move(inputs));
  app->now = [this] { return clock; };
  app->opener = [this](const std::string& link) { opened.push_back(link); };
}

TestApp::~TestApp() {
  // The App holds channel ends made on the runtime: it goes first.
  app.reset();
  events.reset();
  commands.reset();
  wake.reset();
  runtime.reset();
}

void TestApp::deliver(poller::SourceEvent event) {
  events->send(std::move(event));
  app->drain_events();
}

std::vector<ostrel::Cmd> TestApp::sent() {
  std::vector<ostrel::Cmd> out;
  while (auto cmd = commands->try_recv()) out.push_back(std::move(*cmd));
  return out;
}

bool TestApp::woken() { return wake->take(); }

tui::KeyEvent char_key(char32_t c, tui::KeyModifiers mods) {
  return tui::KeyEvent{tui::KeyCode::character(c), mods, tui::KeyEventKind::Press};
}

tui::KeyEvent named_key(tui::KeyCode::Kind kind, tui::KeyModifiers mods) {
  return tui::KeyEvent{tui::KeyCode::of(kind), mods, tui::KeyEventKind::Press};
}

tui::KeyEvent key_for(const Keymap& keymap, Action action) {
  const KeyCombo combo = keymap.keys(action).at(0);
  return tui::KeyEvent{combo.code, combo.mods, tui::KeyEventKind::Press};
}

ostrel::Article make_article(std::string uid, std::string title, std::string url) {
  ostrel::Article article;
  article.original.uid = std::move(uid);
  article.original.title = std::move(title);
  article.original.url = std::move(url);
  return article;
}

poller::Feed feed_page(std::string key, const std::vector<std::string>& uids,
                       std::optional<std::string> cursor, std::optional<std::uint8_t> min_score,
                       bool append) {
  poller::Feed feed;
  feed.key = std::move(key);
  for (const auto& uid : uids) feed.articles.push_back(make_article(uid));
  feed.cursor = std::move(cursor);
  feed.min_score = min_score;
  feed.append = append;
  return feed;
}

}  // namespace testing_support
