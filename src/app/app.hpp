#pragma once
// The interactive dashboard: its parts (the market board, the watchlist, alerts, the news desk,
// the chart, what overlays the screen) and the rules that join them: applying the background
// tasks' events, dispatching keys and clicks, the feed requests, saving edits, the settings hook.
// The loop itself (App::run) drains events, sends at most one feed request, draws through the
// function the screen layer hands it (which only reads the App and returns what it measured),
// and sleeps until a key, an event or the next moment that changes the screen. Everything here
// is touched by the UI thread only; a test drives it without a terminal (the channels are real,
// the clock and the link opener injectable).

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/alert_desk.hpp"
#include "app/chart_state.hpp"
#include "app/clock.hpp"
#include "app/market_board.hpp"
#include "app/news_desk.hpp"
#include "app/overlay.hpp"
#include "app/screen_map.hpp"
#include "app/watchlist.hpp"
#include "config/changes.hpp"
#include "config/config.hpp"
#include "config/resolved/resolved.hpp"
#include "config/watch.hpp"
#include "keymap/keymap.hpp"
#include "ostrel/cmd.hpp"
#include "poller/events/source_event.hpp"
#include "poller/holders.hpp"
#include "source/source.hpp"
#include "theme/theme.hpp"
#include "tui/input.hpp"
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

// The feed on screen: its key and whether it is the insider feed.
struct ActiveFeed {
  std::string key;
  bool insider = false;
};

// Everything start-up decides for the App.
struct AppSetup {
  config::Config config{};
  std::optional<std::filesystem::path> config_path{};
  config::Resolved resolved{};  // chart settings, keymap, theme and preset, view, news settings
  std::vector<std::string> symbols{};
  source::SharedSource source{};
  std::string source_name{};
  market::Period period{};
  std::chrono::milliseconds every{15000};
  bool news_enabled = false;
  bool open_settings = false;    // no configuration file was loaded: greet with the settings
  bool config_unusable = false;  // the file exists but could not be read or parsed
  config::CommandLine command_line{};
  std::optional<std::string> config_problem{};  // why it could not ("not TOML at line 3, ...")
};

// What the App shares with the background tasks: the holders the poller reads each cycle, the
// refresh signal, and the App's ends of both channels.
struct TaskLinks {
  std::shared_ptr<poller::WatchlistHolder> watchlist;
  std::shared_ptr<poller::SourceHolder> source;
  std::shared_ptr<poller::PeriodHolder> period;
  std::shared_ptr<poller::EveryHolder> every;
  std::shared_ptr<async::Notify> wake;
  async::Receiver<poller::SourceEvent> events;
  async::Sender<ostrel::Cmd> cmd_tx;
};

class App {
 public:
  App(AppSetup setup, TaskLinks links);

  // ---- settings: as resolved at start or at the last reload, and the file's content as last
  // saved or read
  config::Resolved resolved;
  config::Config config;
  std::optional<std::filesystem::path> config_path;
  // The file at config_path was ignored at start; the first save keeps it as a ".bak" beside.
  bool config_unusable = false;
  // Why it was ignored, for the settings screen to say while it still is.
  std::optional<std::string> config_problem;
  std::string source_name;
  theme::Theme theme;  // the preset chosen with p/P or the settings screen
  std::string theme_name;
  // A preset chosen with p/P that the file does not have yet: the settings screen's Save keeps it.
  bool theme_unsaved = false;
  // The warnings about the settings (resolved.warnings) were listed since they last changed; until
  // then the footer counts them.
  bool warnings_seen = false;

  // ---- the parts
  MarketBoard board;
  Watchlist watchlist;
  AlertDesk alerts;
  NewsDesk news;
  ChartState chart;
  Overlay overlay;
  views::ViewId view = views::ViewId::Split;
  // A one-off word for the footer about the last action (a link that was not opened, a failed
  // save of the watchlist); the next key clears it.
  std::optional<std::string> notice;
  // What the last frame measured.
  ScreenMap screen;
  // The settings the command line gave, which win over the file at every reload.
  config::CommandLine command_line;

  TaskLinks tasks;

  // ---- injectable for tests
  std::function<Instant()> now = [] { return std::chrono::steady_clock::now(); };
  std::function<void(const std::string&)> opener;    // default: app::open_url
  std::function<void(const std::string&)> notifier;  // default: app::notify_desktop

  // Draws one whole screen from the state and returns what it measured.
  using DrawScreen = std::function<ScreenMap(tui::Frame&, const App&)>;

  // Runs the loop until the user quits; the error is a terminal input/output error.
  util::Result<void> run(tui::Terminal& terminal, const DrawScreen& draw_screen);

  // The loop's steps, callable alone: apply every queued event; settle what the next frame
  // shows (an article card whose article is gone closes, the selected article counts as seen);
  // send the request for the feed on screen when the feed rules call for one; keep what a
  // frame measured.
  void drain_events();
  void apply(poller::SourceEvent event);
  void settle();
  void request_active_feed();
  void take_screen(ScreenMap map);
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
  void add_symbols(std::string_view text);
  void remove_symbol(const std::string& symbol);
  void move_selected(int step);
  // The next row order, saved as [ui] sort.
  void step_sort();
  void set_filter(std::string text);

  // Price alerts. What fires is announced once per batch of events (announce_alerts: the
  // footer and a desktop notification); true when the terminal bell should ring for it.
  bool announce_alerts();
  void open_alert_window();
  // Sets (or, with an empty alert, clears) the symbol's limits, re-arms them, and saves them
  // into [alerts]; a failed save keeps them in effect and sets `notice`.
  void set_alert(const std::string& symbol, const market::Alert& alert);

  // What the view on screen is: its feed and the rules that depend on it.
  const views::ViewTraits& current_view() const { return views::traits(view); }

  void set_theme(std::string_view preset);
  void manual_refresh();
  std::optional<bool> price_flash_dir(const std::string& symbol) const {
    return board.flash_dir(symbol, now());
  }
  std::string article_url(const ostrel::Article& article) const;
  void step_preset(int step);

  // Whether the newest fetch of every watchlist symbol failed: a poll cycle delivers each symbol
  // once, so at the end of a cycle this says that the cycle brought nothing.
  bool market_data_stale() const { return board.all_failing(watchlist.symbols); }

  // Feeds.
  std::string news_cache_key() const;
  std::optional<ActiveFeed> active_feed() const;
  const std::vector<ostrel::Article>* visible_articles() const;
  void request_more_articles();
  void adjust_min_score(int step);

  // Settings screen.
  void open_settings();
  // Key press while the settings screen is open; false when the program must quit.
  bool settings_key(const tui::KeyEvent& key);
  // Applies a configuration built by the settings screen; the outcome is in the settings
  // screen's status, or the screen closes. `next` is the configuration with the user's changes,
  // which are all a save writes into an existing file; `whole` has every row as shown (what the
  // program then runs with, and what a new file holds), `next` when not given.
  void apply_settings(config::Config next, std::optional<config::Config> whole = std::nullopt);

  // The configuration file changed on disk: what it now holds takes effect (a file that cannot
  // be read keeps the running settings and says so). Nothing is written.
  void reload(const config::Loaded& loaded);
  // Starts watching the file for changes from outside; reload_if_changed (each turn of the
  // loop) reloads it once a change has settled.
  void watch_config();
  void reload_if_changed();

 private:
  bool card_key(ArticleCard& card, const tui::KeyEvent& key);
  // A window that only scrolls (the key help, the warnings): `closing` or Esc closes it.
  bool scroll_window_key(std::uint16_t& scroll, keymap::Action closing, const tui::KeyEvent& key);
  bool main_key(const tui::KeyEvent& key);
  bool prompt_key(Prompt& prompt, const tui::KeyEvent& key);
  bool alert_window_key(AlertWindow& window, const tui::KeyEvent& key);
  void watchlist_changed(const ListEdit& edit);
  void show_file_watchlist();
  // Saves what `change` makes of the file's settings, applied to the file as it is on disk at
  // that moment; false (and `notice` says why) when nothing was saved.
  bool save(const std::function<void(config::Config&)>& change, std::string_view what);
  // What a save wrote becomes what the App knows of the file.
  void adopt_saved(config::Saved saved);
  // Runs the source `name` with the keys `after` gives, unless the running source already is
  // that source with the same keys as in `before`; nothing changes when it cannot be built.
  util::Result<void> switch_source(std::string_view name, const config::Config& before,
                                   const config::Config& after);
  // Hands the news worker the news service's key when `after` gives another one than `before`.
  void switch_news_key(const config::Config& before, const config::Config& after);
  bool watching_config = false;  // watch_config was called
  std::unique_ptr<config::FileWatch> file_watch;
  // Set by the watch's thread, taken by the loop.
  std::shared_ptr<std::atomic<bool>> file_changed = std::make_shared<std::atomic<bool>>(false);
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
