/*
 * Wires an App to channel ends that the test holds, and builds key events, articles and feed pages
 * to feed it. The constructor fills in a setup, lets the options adjust it, wires the App, then
 * replaces its clock, link opener and notifier with ones backed by the TestApp's own fields. From
 * there deliver() pushes events in, while sent() and woken() collect what came out.
 */
#include "support/test_app.hpp"

#include <utility>

#include "app/wiring.hpp"
#include "async/notify.hpp"
#include "config/config.hpp"
#include "source/source.hpp"

namespace testing_support {

namespace {

// Far from the clock's epoch, so that tests may step back in time without underflow.
constexpr auto kStart = std::chrono::hours(24 * 365);

}  // namespace

// The clock starts 8760 hours, or 365 days, past its epoch and stands still until the test moves
// it.
TestApp::TestApp(TestAppOptions options)
    : runtime(std::make_unique<async::Runtime>(2)), clock(app::Instant(kStart)) {
  auto source = source::make_source("yahoo", config::Config{});
  app::AppSetup setup{
      .symbols = std::move(options.symbols),
      .source = source ? *source : nullptr,
      .source_name = "yahoo",
      .news_enabled = options.news_enabled,
      .open_settings = options.open_settings,
  };
  // Runs after the defaults are filled in and before wiring, so it can override any field of the
  // setup.
  if (options.adjust) options.adjust(setup);

  auto wired = app::wire_app(runtime->executor(), std::move(setup));
  app = std::move(wired.app);
  events.emplace(std::move(wired.events));
  commands.emplace(std::move(wired.commands));
  wake = app->tasks.wake;
  // The callbacks capture `this`, which stays valid because a TestApp can be neither copied nor
  // moved. The clock is read at each call, so advance() takes effect at once.
  app->now = [this] { return clock; };
  app->opener = [this](const std::string& link) { opened.push_back(link); };
  app->notifier = [this](const std::string& text) { notified.push_back(text); };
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

// Takes commands until none is waiting, so each one is returned by a single call and a test can
// check the steps of a scenario separately.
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

tui::KeyEvent key_for(const keymap::Keymap& keymap, keymap::Action action) {
  const keymap::KeyCombo combo = keymap.keys(action).at(0);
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
  // The articles share make_article's default title and url, so uids "a" and "b" give two that
  // differ in uid alone, in the order given.
  for (const auto& uid : uids) feed.articles.push_back(make_article(uid));
  feed.cursor = std::move(cursor);
  feed.min_score = min_score;
  feed.append = append;
  return feed;
}

}  // namespace testing_support
