// Price alerts in the running App: quotes through the real event channel fire them (mark,
// footer, one notification and one bell per batch), and the alert window's keys set, clear and
// save them into the configuration file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/price_data.hpp"
#include "support/process.hpp"
#include "support/read_file.hpp"
#include "support/test_app.hpp"

namespace {

using testing::ElementsAre;
using testing_support::char_key;
using testing_support::named_key;
using testing_support::price_data;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::TestApp;
using testing_support::TestAppOptions;
using Kind = tui::KeyCode::Kind;

// Sets the previous close as well, because a move_pct limit is measured against it: 201.5 after a
// close of 190 is a move of +6.05%. A test that wants only a price limit to fire must pass a
// previous close near the price.
poller::Data quote(const std::string& symbol, double price, double prev_close = 100.0) {
  poller::Data data = price_data(symbol, price);
  data.data.quote.prev_close = prev_close;
  return data;
}

// An App on AAPL, MSFT, NVDA with a configuration file holding alerts, in a fresh folder.
struct AlertApp {
  // The adjust callback reads path through this, so dir and path are declared before t: members
  // are initialised in declaration order, and the file has to be on disk by then.
  explicit AlertApp(bool bell = true)
      : t{TestAppOptions{.adjust = [this, bell](app::AppSetup& setup) {
          setup.config_path = path;
          // A parse failure is recorded but does not stop the fixture; value_or carries on with an
          // empty Config, so the later checks fail instead of the test crashing here.
          auto parsed = config::parse(read_file(path), "config");
          EXPECT_TRUE(parsed.has_value());
          setup.config = parsed.value_or(config::Config{});
          // Only the alerts come from the file's resolved settings; everything else in
          // setup.resolved except the bell stays as TestApp prepared it.
          setup.resolved.alerts = config::resolve(setup.config).alerts;
          setup.resolved.bell = bell;
        }}} {}

  TempDir dir;
  std::string path = dir.write("config.toml",
                               "# mine\nwatchlist = [\"AAPL\", \"MSFT\", \"NVDA\"]\n\n"
                               "[alerts]\n# the big one\nAAPL = { above = 200, move_pct = 5 }\n");
  TestApp t;
  // Binds to the App inside t, so it must stay declared after t.
  app::App& app = *t.app;

  void type(std::string_view text) {
    // The assertion leaves only type() when it fails, not the calling test. Each char becomes one
    // key event, so the text has to be plain ASCII.
    for (const char c : text) ASSERT_TRUE(app.handle_key(char_key(static_cast<char32_t>(c))));
  }
};

}  // namespace

TEST(Alerts, AQuoteCrossingALimitMarksTheRowAndIsAnnouncedOncePerBatch) {
  AlertApp a;
  // 190 is under the limit of 200 and 0% away from its previous close, so neither of AAPL's limits
  // is crossed.
  a.t.deliver(quote("AAPL", 190, 190));
  EXPECT_FALSE(a.app.announce_alerts());
  EXPECT_FALSE(a.app.alerts.marked("AAPL"));

  // Both limits crossed by one quote, and an unrelated symbol alongside: one announcement.
  a.t.deliver(quote("AAPL", 201.5, 190));
  // MSFT has no limits in the file, so even 500 against a previous close of 100 leaves it
  // unmarked.
  a.t.deliver(quote("MSFT", 500));
  EXPECT_TRUE(a.app.alerts.marked("AAPL"));
  EXPECT_FALSE(a.app.alerts.marked("MSFT"));
  // The result says whether to ring the bell, not whether there was news: with the bell off it is
  // false although the footer is set.
  EXPECT_TRUE(a.app.announce_alerts());
  // Crossings of one batch are joined by semicolons, the price limit before the move: (201.5 -
  // 190) / 190 gives 6.05%.
  const std::string text = "alert: AAPL above 200: 201.50; AAPL move 5%: +6.05%";
  EXPECT_EQ(a.app.notice, text);
  EXPECT_THAT(a.t.notified, ElementsAre(text));

  // Sitting past the limit announces nothing more; the next key clears the footer.
  a.t.deliver(quote("AAPL", 202, 190));
  // 202 is still above 200 and 6.3% up, so both limits stay crossed; only a fresh crossing is
  // announced.
  EXPECT_FALSE(a.app.announce_alerts());
  EXPECT_EQ(a.t.notified.size(), 1u);
  ASSERT_TRUE(a.app.handle_key(named_key(Kind::Down)));
  EXPECT_FALSE(a.app.notice);
  EXPECT_TRUE(a.app.alerts.marked("AAPL"));
}

TEST(Alerts, WithTheBellOffTheAlertIsStillShownAndSent) {
  AlertApp a(false);
  // The first quote of the session is already past the limit and still fires. The move from 249 is
  // about 0.4%, which keeps the 5% limit out of the text.
  a.t.deliver(quote("AAPL", 250, 249));
  EXPECT_FALSE(a.app.announce_alerts());
  EXPECT_EQ(a.app.notice, "alert: AAPL above 200: 250.00");
  EXPECT_EQ(a.t.notified.size(), 1u);
}

// One key sequence played into a fresh AlertApp, with the state expected in memory, on disk and on
// screen afterwards.
struct WindowCase {
  const char* name;
  std::function<void(AlertApp&)> keys;
  std::optional<market::Alert> alert;  // AAPL's afterwards
  std::string file_alerts;             // the file from "[alerts]" on
  bool window_open = false;
};

TEST(Alerts, TheWindowSetsClearsAndSavesTheSelectedSymbolsLimits) {
  // Must equal the section that AlertApp writes, since the cases that save nothing compare against
  // it.
  const std::string kept = "[alerts]\n# the big one\nAAPL = { above = 200, move_pct = 5 }\n";
  const std::vector<WindowCase> cases{
      {"fields are filled in and replaced",
       [](AlertApp& a) {
         a.type("A");
         ASSERT_TRUE((a.app.overlay.get<app::AlertWindow>() != nullptr));
         // The fields are ordered above, below, move; a limit the symbol lacks is an empty field.
         EXPECT_EQ(testing_support::open_overlay<app::AlertWindow>(a.app).fields[0], "200");
         EXPECT_EQ(testing_support::open_overlay<app::AlertWindow>(a.app).fields[2], "5");
         // Three presses remove the three digits of "200", since typing adds to the text already
         // there.
         for (int i = 0; i < 3; ++i) a.app.handle_key(named_key(Kind::Backspace));
         a.type("210.5x");  // a letter is not typed
         a.app.handle_key(named_key(Kind::Down));
         a.type("150");
         a.app.handle_key(named_key(Kind::Tab));
         // Tab has moved from the second field to the third; emptying its "5" drops the move limit
         // when Enter saves.
         a.app.handle_key(named_key(Kind::Backspace));
         a.app.handle_key(named_key(Kind::Enter));
       },
       market::Alert{210.5, 150.0, std::nullopt},
       "[alerts]\n# the big one\nAAPL = { above = 210.5, below = 150 }\n"},
      {"delete clears the symbol's alert",
       [](AlertApp& a) {
         a.type("A");
         // Delete acts on the whole symbol, whichever field is selected; the section header and
         // its comment stay in the file.
         a.app.handle_key(named_key(Kind::Delete));
       },
       std::nullopt, "[alerts]\n# the big one\n"},
      {"esc keeps what was set",
       [](AlertApp& a) {
         // "A" opens the window and "9" goes into the first field, an edit that Esc throws away.
         a.type("A9");
         a.app.handle_key(named_key(Kind::Esc));
       },
       market::Alert{200.0, std::nullopt, 5.0}, kept},
      {"a field that is not a number keeps the window open",
       [](AlertApp& a) {
         a.type("A");
         // Up from the first field wraps to the last, so the bad text is added to the move limit
         // and that field stays selected after the error.
         a.app.handle_key(named_key(Kind::Up));
         a.type("1..2");
         a.app.handle_key(named_key(Kind::Enter));
         EXPECT_EQ(testing_support::open_overlay<app::AlertWindow>(a.app).error,
                   "not a positive number");
         EXPECT_EQ(testing_support::open_overlay<app::AlertWindow>(a.app).field, 2u);
       },
       market::Alert{200.0, std::nullopt, 5.0}, kept, true},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder and file, so a save in one cannot leak into the next.
    AlertApp a;
    c.keys(a);
    EXPECT_EQ((a.app.overlay.get<app::AlertWindow>() != nullptr), c.window_open);
    const auto alert = a.app.alerts.limits.find("AAPL");
    // A missing entry is turned into nullopt so that one comparison covers both a cleared alert
    // and a kept one.
    EXPECT_EQ(alert == a.app.alerts.limits.end() ? std::nullopt : std::optional(alert->second),
              c.alert);
    const std::string file = read_file(a.path);
    EXPECT_EQ(file.substr(file.find("[alerts]")), c.file_alerts);
    // The text ahead of the section, comment and blank line included, must survive a save
    // unchanged.
    EXPECT_EQ(file.substr(0, file.find("[alerts]")),
              "# mine\nwatchlist = [\"AAPL\", \"MSFT\", \"NVDA\"]\n\n");
  }
}

TEST(Alerts, ALimitSetPastThePriceFiresAtOnceAndAFailedSaveChangesNothing) {
  AlertApp a;
  a.t.deliver(quote("MSFT", 120));
  a.app.watchlist.selected = 1;
  a.type("A");
  EXPECT_EQ(testing_support::open_overlay<app::AlertWindow>(a.app).symbol, "MSFT");
  a.app.handle_key(named_key(Kind::Down));
  a.type("130");
  a.app.handle_key(named_key(Kind::Enter));
  // No quote arrives after the limit is set: it is checked at once against the last price, and 120
  // is below 130.
  EXPECT_TRUE(a.app.alerts.marked("MSFT"));
  EXPECT_TRUE(a.app.announce_alerts());
  EXPECT_EQ(a.app.notice, "alert: MSFT below 130: 120.00");
  EXPECT_NE(read_file(a.path).find("MSFT = { below = 130 }"), std::string::npos);

  // The file cannot be written: the screen keeps showing what the file holds, and the footer
  // says why the change is not made (no announcement takes its place).
  a.app.config_path = a.path + "/config.toml";
  a.type("A");
  // The path now runs through a regular file as if it were a folder, so the save that Delete
  // triggers must fail.
  a.app.handle_key(named_key(Kind::Delete));
  ASSERT_TRUE(a.app.alerts.limits.contains("MSFT"));
  EXPECT_EQ(a.app.alerts.limits.at("MSFT").below, 130.0);
  // MSFT is still past its limit but was announced before, so this call finds nothing new and
  // leaves the error in the footer.
  EXPECT_FALSE(a.app.announce_alerts());
  ASSERT_TRUE(a.app.notice);
  EXPECT_THAT(*a.app.notice, testing::StartsWith("could not save the alert: "));
}
