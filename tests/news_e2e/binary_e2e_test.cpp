// The built program in a terminal against the local news service: the News view fills from the
// first page, down on the last row loads the next one, and q quits with status 0.

#include <gtest/gtest.h>

#include "news_e2e/fake_news.hpp"
#include "news_e2e/tmux_session.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"

namespace {

using namespace news_e2e;

TEST(NewsBinaryE2e, PagesThroughTheFeedInARealTerminal) {
  FakeNews service;
  service.route("/api/news/", [](const httplib::Request& req, httplib::Response& res) {
    // A request without a cursor gets stories 0 to 4 and the cursor c2. With a cursor it gets
    // stories 5 to 9 and a null next cursor, which ends the list.
    if (!req.has_param("cursor")) return FakeNews::reply(res, 200, page_json("AAPL", 0, 5, "c2"));
    FakeNews::reply(res, 200, page_json("AAPL", 5, 5, std::nullopt));
  });
  service.route("/api/symbols/AAPL/sentiment-summary/",
                [](const httplib::Request&, httplib::Response& res) {
                  FakeNews::reply(res, 200, json{{"days", 7}, {"total", 5}, {"bullish", 5}});
                });
  // Quotes are not the point here: the chart service answers every request with 404.
  service.start();

  testing_support::TempDir home;
  const std::string config = home.write(".config/ostrel-tui/config.toml",
                                        "watchlist = [\"AAPL\"]\n"
                                        "[ui]\n"
                                        "default_view = \"news\"\n");
  const std::string command =
      "env HOME=" + TmuxSession::quote(home.path()) +
      " XDG_CONFIG_HOME=" + TmuxSession::quote(home.path() + "/.config") + " TERM=xterm-256color" +
      " no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost http_proxy= https_proxy=" +
      " OSTREL_API_KEY=test-key OSTREL_API_URL=" + service.url() +
      " YAHOO_API_URL=" + service.url() + " " +
      TmuxSession::quote(testing_support::program_binary()) + " --config " +
      TmuxSession::quote(config);
  // Declared after the service and the temporary home, so it is destroyed first: the tmux server
  // is killed while both still exist.
  TmuxSession pane(command, 110, 30);

  // The wait returns the last screen even when it times out, so the checks below decide the
  // result.
  std::string screen = pane.wait_for_text("AAPL story 4");
  ASSERT_NE(screen.find("AAPL story 0"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" 7d sentiment  ▲ 5 bullish"), std::string::npos) << screen;
  EXPECT_NE(screen.find("↓ load older articles"), std::string::npos) << screen;

  // Selection starts on story 0: four downs reach story 4, and the fifth asks for the next page.
  for (int i = 0; i < 5; ++i) pane.keys("Down");
  screen = pane.wait_for_text("AAPL story 9");
  EXPECT_NE(screen.find("AAPL story 9"), std::string::npos) << screen;
  const auto pages = service.seen("/api/news/");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].param("cursor"), "c2");
  EXPECT_EQ(screen.find("load older"), std::string::npos) << screen;

  pane.keys("q");
  // The shell prints this line after the program ends, whatever its status, so a failing exit also
  // ends the wait.
  screen = pane.wait_for_text("exit ");
  EXPECT_NE(screen.find("exit 0"), std::string::npos) << screen;
}

}  // namespace
