#pragma once
// The whole state of the interactive dashboard and its rules: applying the background tasks'
// events, dispatching keys, the feed requests, the settings hook. The loop itself (App::run)
// drains events, sends at most one feed request, draws through the function the screen layer
// hands it and waits up to 100 ms for a key. Everything here is touched by the UI thread only; a
// test drives it without a terminal (the channels are real, the clock and the link opener
// injectable).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/alert_state.hpp"
#include "app/feeds.hpp"
#include "app/pacing.hpp"
#include "app/settings_state.hpp"
#include "app/watchlist_state.hpp"
#include "config/config.hpp"
#include "config/resolved/resolved.hpp"
#include "keymap/keymap.hpp"
#include "market/alerts.hpp"
#include "market/domain.hpp"
#include "market/series_memo.hpp"
#include "ostrel/cmd.hpp"
#include "poller/events/source_event.hpp"
#include "poller/holders.hpp"
#include "theme/theme.hpp"
#include "tui/input.hpp"
#include "tui/widgets/table.hpp"
#include "util/error.hpp"
#include "views/views.hpp"

namespace async {
class Notify;
}
namespace tui {
class Frame;
class Terminal;
}  // namespace tui

namespace app {

using Instant = std::chrono::steady_clock::time_point;

// The feed on screen: its key and whether it is the insider feed.
struct ActiveFeed {
  std::string key;
  bool insider = false;
};

// Everything start-up hands over to App::new.
struct AppInputs {
  config::Config config;
  std::optional<std::filesystem::path> config_path;
  config::Resolved resolved;  // chart settings, keymap, theme and preset, view, news settings
  std::vector<std::string> symbols;
  std::shared_ptr<poller::WatchlistHolder> watchlist;  // holds `symbols`
  std::shared_ptr<poller::SourceHolder> source;
  std::string source_name;
  std::shared_ptr<poller::PeriodHolder> period;
  market::Period initial_period;
  std::shared_ptr<poller::EveryHolder> every;
  async::Receiver<poller::SourceEvent> events;
  std::shared_ptr<async::Notify> wake;
  async::Sender<ostrel::Cmd> cmd_tx;
  bool news_enabled = false;
  bool open_settings = false;    // no configuration file was loaded: greet with the settings
  bool config_unusable = false;  // the file exists but could not be read or parsed
};

class App {
 public:
  explicit App(AppInputs inputs);

  // ---- configuration and static inputs
  config::Config config;
  std::optional<std::filesystem::path> config_path;
  // The file at config_path was ignored at start; the first save keeps it as a ".bak" beside.
  bool config_unusable = false;
  // The watchlist in list order; edits go to the `watchlist` holder and the file at once.
  std::vector<std::string> symbols;
  // The symbols came from the command line: edits stay in this run, the file keeps its list.
  bool symbols_from_command_line = false;
  config::ChartSettings chart;
  keymap::Keymap keymap;
  std::chrono::seconds feed_ttl{300};
  std::string source_name;
  theme::Theme theme;
  std::string theme_name;

  // ---- market data, written only from poller events
  std::map<std::string, market::TickerData> tickers;
  std::map<std::string, std::string> symbol_errors;
  std::map<std::string, std::pair<Instant, bool>> flashes;  // start, up
  static constexpr std::chrono::milliseconds FLASH_FOR{1500};
  // When data for a symbol last arrived; errors do not move it.
  std::optional<std::chrono::system_clock::time_point> last_update;

  // ---- price alerts: limits by symbol, which have fired, and what fired since the last
  // announcement (announce_alerts)
  std::map<std::string, market::Alert> alerts;
  std::map<std::string, market::AlertArming> alert_arming;
  std::vector<std::string> fired_alerts;
  bool bell = true;  // [ui] bell
  AlertWindow alert_window;

  // ---- news-service feeds
  std::map<std::string, feeds::FeedBundle> feeds;
  std::map<std::string, std::set<std::string>> seen;
  std::map<std::string, std::string> feed_errors;
  std::set<std::string> in_flight;
  bool news_enabled = false;
  // The service answered 401 with the key in use; cleared by a page that arrives, or a new key.
  bool news_key_rejected = false;
  config::NewsScope scope = config::NewsScope::Ticker;
  config::NewsLayout layout = config::NewsLayout::Side;
  std::uint8_t news_min_score = 7;
  std::uint8_t insider_min_score = 4;
  // When feeds may be asked for: the selection settle, merged refreshes, retries of failures.
  Pacing pacing;

  // ---- the watchlist as shown: `symbols` sorted and filtered (refresh_rows)
  std::vector<std::string> rows;
  config::SortOrder sort = config::SortOrder::List;
  std::string filter;  // rows hold the symbols containing it, case ignored
  Prompt prompt;

  // ---- selection and view state
  views::ViewId view = views::ViewId::Split;
  std::size_t selected = 0;  // in rows
  std::size_t article = 0;
  std::uint16_t detail_scroll = 0;
  bool card_open = false;
  std::uint16_t card_scroll = 0;
  bool help_open = false;
  std::uint16_t help_scroll = 0;
  bool line_chart = false;
  bool show_sma = true;
  bool show_rsi = true;
  market::Range range = market::Range::D1;
  market::Interval interval = market::Interval::M5;
  tui::TableState table_state;
  tui::TableState article_state;
  SettingsState settings;
  // A one-off word for the footer about the last action (a link that was not opened, a failed
  // save of the watchlist); the next key clears it.
  std::optional<std::string> notice;
  ScreenMap screen;
  // The chart's closes and indicators, worked out again only when the candles change.
  indicators::SeriesMemo chart_series;

  // ---- shared with the background tasks
  std::shared_ptr<poller::WatchlistHolder> watchlist;
  std::shared_ptr<poller::SourceHolder> source;
  std::shared_ptr<poller::PeriodHolder> period;
  std::shared_ptr<poller::EveryHolder> every;
  std::shared_ptr<async::Notify> wake;
  async::Receiver<poller::SourceEvent> events;
  async::Sender<ostrel::Cmd> cmd_tx;

  // ---- injectable for tests
  std::function<Instant()> now = [] { return std::chrono::steady_clock::now(); };
  std::function<void(const std::string&)> opener;    // default: app::open_url
  std::function<void(const std::string&)> notifier;  // default: app::notify_desktop

  // Draws one whole screen from the state (views write back their clamped selections).
  using DrawScreen = std::function<void(tui::Frame&, App&)>;

  // Runs the loop until the user quits; the error is a terminal input/output error.
  util::Result<void> run(tui::Terminal& terminal, const DrawScreen& draw_screen);

  // The loop's first two steps, callable alone: apply every queued event; send the request
  // for the feed on screen when the feed rules call for one.
  void drain_events();
  void apply(poller::SourceEvent event);
  void request_active_feed();
  // The next moment at which request_active_feed may send what it holds back now (a selection
  // settling, a failed feed's retry); none when nothing waits for the clock.
  std::optional<Instant> next_deadline() const;
  // The next moment at which the screen or the feed rules change without a key or an event: the
  // deadline above, a price flash ending, the feed on screen growing stale, the age of one of its
  // articles turning over. None when nothing changes until a key or an event.
  std::optional<Instant> next_change() const;

  // Dispatches one key event; false when the program must quit.
  bool handle_key(const tui::KeyEvent& key);
  // A click or the wheel, placed by where the last frame drew what (`screen`).
  void handle_mouse(const tui::MouseEvent& mouse);
  // Text pasted into an open add or filter prompt; false when no such prompt is open.
  bool paste_into_prompt(std::string_view text);

  // Watchlist editing. Each change goes to the poller (from its next cycle, started at once)
  // and is saved into the configuration file; a failed save leaves the change in effect and
  // sets `notice`.
  // Adds the comma-separated symbols (trimmed, upper-cased) that are not listed yet and selects
  // the last one named.
  void add_symbols(std::string_view text);
  void remove_symbol(const std::string& symbol);
  // Moves the selected symbol `step` places among the rows shown, in list order only.
  void move_selected(int step);
  // The next row order, saved as [ui] sort.
  void step_sort();
  void set_filter(std::string text);
  // Rebuilds `rows` from `symbols`, the sort order and the filter; the selection stays on its
  // symbol while that is shown.
  void refresh_rows();

  // Price alerts. A quote moves the symbol's arming on; what fires is kept in `fired_alerts`
  // until announce_alerts puts it in the footer and a desktop notification, once per batch of
  // events. True when the terminal bell should ring for it.
  void watch_alerts(const std::string& symbol);
  bool announce_alerts();
  // Whether an alert of the symbol has fired and not re-armed: its row is marked.
  bool alert_marked(const std::string& symbol) const;
  void open_alert_window();
  // Sets (or, with an empty alert, clears) the symbol's limits, re-arms them, and saves them
  // into [alerts]; a failed save keeps them in effect and sets `notice`.
  void set_alert(const std::string& symbol, const market::Alert& alert);

  // What the view on screen is: its feed and the rules that depend on it.
  const views::ViewTraits& current_view() const { return views::traits(view); }

  void set_theme(std::string_view preset);
  void manual_refresh();
  std::optional<bool> price_flash_dir(const std::string& symbol) const;
  std::string article_url(const ostrel::Article& article) const;
  void step_preset(int step);

  // Whether the newest fetch of every watchlist symbol failed: a poll cycle delivers each symbol
  // once, so at the end of a cycle this says that the cycle brought nothing.
  bool market_data_stale() const;

  // The selected watchlist symbol, if any row is shown.
  const std::string* selected_symbol() const;
  // Whether the symbol is on the watchlist (results for a removed one may still arrive).
  bool lists(const std::string& symbol) const;

  // Feeds.
  std::string news_cache_key() const;
  std::optional<ActiveFeed> active_feed() const;
  const std::vector<ostrel::Article>* visible_articles() const;
  void mark_selected_seen();
  bool is_unseen(const std::string& key, const ostrel::Article& article) const;
  void request_more_articles();
  void adjust_min_score(int step);

  // Settings screen.
  void open_settings();
  // Key press while the settings screen is open; false when the program must quit.
  bool settings_key(const tui::KeyEvent& key);
  // Applies a configuration built by the settings screen; the outcome is in settings.status
  // and settings.open. `next` is the configuration with the user's changes, which are all a
  // save writes into an existing file; `whole` has every row as shown (what the program then
  // runs with, and what a new file holds), `next` when not given.
  void apply_settings(config::Config next, std::optional<config::Config> whole = std::nullopt);

 private:
  bool card_key(const tui::KeyEvent& key);
  bool help_key(const tui::KeyEvent& key);
  bool main_key(const tui::KeyEvent& key);
  bool prompt_key(const tui::KeyEvent& key);
  bool alert_window_key(const tui::KeyEvent& key);
  void watchlist_changed();
  void save(config::Config next, std::string_view what);
  void select_row(bool articles, std::size_t index);
  void move_by_page(bool articles, int direction);
  // Performs a main-mode action; false when the program must quit.
  bool perform(keymap::Action action);
  void switch_view(views::ViewId next);
  void move_up(bool articles);
  void move_down(bool articles);
  void step_symbol(int step);
  void open_selected_article();
  void apply_data(poller::Data data);
  void apply_feed(poller::Feed feed);
  void apply_more_error(poller::MoreError error);
  // Takes note of a 401 and puts the advice that fits where the key came from in its place.
  void note_key_rejection(bool rejected, std::string& message);
  void send(ostrel::Cmd cmd);
};

inline constexpr std::string_view LINK_REFUSED_NOTICE =
    "link not opened: it contains white space or a control character";

// Whether a link may go to the desktop's opener: http or https, without white space or control
// characters.
bool is_openable_link(std::string_view link);
// Hands an http or https link to the desktop's opener, detached and without waiting for it;
// any other link, or an opener that cannot be started, is ignored.
void open_url(const std::string& link);
// Sends a desktop notification through notify-send when it is on PATH, the text as its one
// argument, without a shell and without waiting for it; nothing happens without one.
void notify_desktop(const std::string& text);

}  // namespace app
