#pragma once
// A local stand-in for the news service with pages behind cursors, summaries and insider
// filings, and the App wired to the real worker and client that talk to it. The test drives the
// App as its loop would (drain, automatic request, draw, one key) and reads the drawn screen.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ostrel/worker.hpp"
#include "support/deadline.hpp"
#include "support/env.hpp"
#include "support/fake_server.hpp"
#include "support/test_app.hpp"
#include "tui/buffer.hpp"
#include "tui/frame.hpp"
#include "ui/ui.hpp"
#include "util/time.hpp"

namespace news_e2e {

using nlohmann::json;

// One request as the service saw it.
struct Seen {
  std::string path;
  std::map<std::string, std::string> params;
  std::string authorization;

  std::string param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? "<absent>" : it->second;
  }
};

inline std::string minutes_ago(int minutes) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return util::format_rfc3339((now - std::chrono::minutes(minutes)).time_since_epoch().count());
}

// An article as the service writes it: "{prefix} {n}" titled, scored 8, about AAPL.
inline json article_json(const std::string& prefix, int n) {
  const std::string uid = prefix + "-" + std::to_string(n);
  return json{
      {"original",
       {{"uid", uid},
        {"title", prefix + " story " + std::to_string(n)},
        {"url", "https://example.com/" + uid},
        {"time_published", minutes_ago(30 + n)},
        {"summary", "Summary of " + uid},
        {"source_domain", "example.com"}}},
      {"enrichment",
       {{"relevance_score", 8},
        {"category", "earnings"},
        {"tickers", {"AAPL"}},
        {"ai_trading_insights",
         {{"ticker_analysis",
           {{{"ticker", "AAPL"}, {"impact_analysis", {{"sentiment", "positive"}}}}}}}}}},
  };
}

inline json page_json(const std::string& prefix, int first, int count,
                      std::optional<std::string> next) {
  json results = json::array();
  for (int i = first; i < first + count; ++i) results.push_back(article_json(prefix, i));
  json page{{"results", results}};
  page["next_cursor"] = next ? json(*next) : json(nullptr);
  return page;
}

class FakeNews {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  void route(const std::string& path, Handler handler) {
    server_.server.Get(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
      record(req);
      handler(req, res);
    });
  }
  void start() { server_.start(); }
  std::string url() const { return server_.url(); }

  std::vector<Seen> seen(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Seen> out;
    for (const auto& s : seen_) {
      if (s.path == path) out.push_back(s);
    }
    return out;
  }

  static void reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }

 private:
  void record(const httplib::Request& req) {
    Seen s{req.path, {}, req.get_header_value("Authorization")};
    for (const auto& [k, v] : req.params) s.params[k] = v;
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(s));
  }

  testing_support::FakeServer server_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

// The App with the real worker behind its command channel. Routes go on `service` before
// launch().
class NewsE2e : public ::testing::Test {
 protected:
  void launch(std::vector<std::string> symbols, views::ViewId view) {
    service.start();
    env.set("OSTREL_API_URL", service.url()).set("no_proxy", "127.0.0.1,localhost");
    // The worker gets its key from here; a variable of the shell would change the advice shown.
    env.unset("OSTREL_API_KEY");
    testing_support::TestAppOptions options;
    options.symbols = std::move(symbols);
    t.emplace(std::move(options));
    app().view = view;
    auto commands = std::move(*t->commands);
    auto events = std::move(*t->events);
    t->commands.reset();
    t->events.reset();
    t->runtime->spawn(ostrel::run("test-key", std::move(commands), std::move(events)));
  }

  void TearDown() override { t.reset(); }

  app::App& app() { return *t->app; }

  // One loop pass without waiting for a key: drain, settle, automatic request, draw.
  tui::Buffer pass(int width = 100, int height = 30) {
    app().drain_events();
    app().settle();
    app().request_active_feed();
    tui::Buffer buf(tui::Rect{0, 0, width, height});
    tui::Frame frame(buf);
    app().take_screen(ui::draw(frame, app()));
    return buf;
  }

  // Loop passes until `done` holds (or the patience runs out); the last screen.
  tui::Buffer pass_until(const std::function<bool()>& done) {
    tui::Buffer buf = pass();
    EXPECT_TRUE(testing_support::wait_until(
        [&] {
          buf = pass();
          return done();
        },
        testing_support::PATIENCE, std::chrono::milliseconds(5)))
        << "the screen never got there";
    return buf;
  }

  // Passes for a while, to show that nothing more happens.
  tui::Buffer settle() {
    tui::Buffer buf = pass();
    for (int i = 0; i < 40; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      buf = pass();
    }
    return buf;
  }

  void press(char32_t c) { ASSERT_TRUE(app().handle_key(testing_support::char_key(c))); }
  void press(tui::KeyCode::Kind kind) {
    ASSERT_TRUE(app().handle_key(testing_support::named_key(kind)));
  }

  std::size_t articles(const std::string& key) {
    auto it = app().news.feeds.find(key);
    return it == app().news.feeds.end() ? 0 : it->second.articles.size();
  }

  FakeNews service;
  testing_support::ScopedEnv env;
  std::optional<testing_support::TestApp> t;
};

// The whole screen as text, for failure messages.
inline std::string dump(const tui::Buffer& buf) {
  std::string out;
  for (int y = buf.area().y; y < buf.area().bottom(); ++y) out += buf.row_text(y) + "\n";
  return out;
}

inline bool shows(const tui::Buffer& buf, std::string_view text) {
  for (int y = buf.area().y; y < buf.area().bottom(); ++y) {
    if (buf.row_text(y).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace news_e2e
