// What a feed panel shows instead of its list (no key, a failed fetch, the first page on its
// way, an empty feed), its titles and its bottom hint.

#include <fmt/format.h>

#include "ostrel/model/endpoints.hpp"
#include "tui/widgets/paragraph.hpp"
#include "ui/news.hpp"

namespace ui::news {

namespace {

// Supplies the words around a feed list and the screens that stand in for it. Callers run
// render_gate first: when it returns true it has already filled the area and they must stop, and
// when it returns false the feed exists under its key. An existing feed can still be empty, which
// callers handle with empty_feed_text and render_message. Titles and empty texts share
// scope_label, so both name the scope alike.
constexpr tui::Style kDim = tui::modifier(tui::Modifier::Dim);

// The leading blank line and the indents keep the text off the panel's border.
tui::Text no_key_text() {
  return tui::Text{
      tui::Line(""),
      tui::Line("  This view shows AI-scored data from the Ostrel API.",
                tui::modifier(tui::Modifier::Bold)),
      tui::Line(""),
      tui::Line(fmt::format("  1. Get a free API key at {} (Account -> API keys)",
                            ostrel::site_origin())),
      tui::Line("     Free tier: 20 requests/min, 100/day. No card needed."),
      tui::Line("  2. Press s and paste the key in Settings."),
  };
}

// The message is shown as stored, in the error colour, followed by the key that retries.
tui::Text error_text(const std::string& message, const theme::Theme& theme) {
  return tui::Text{
      tui::Line(""),
      tui::Line("  " + message, tui::fg(theme.error)),
      tui::Line(""),
      tui::Line("  press r to retry", kDim),
  };
}

}  // namespace

// The order of the tests sets the precedence. A missing key hides everything else, and a stored
// error is shown even if a feed for the same key is present. A false result therefore means that
// the view is enabled, no error is stored and `key` is in feeds, so callers can use feeds.at(key)
// without it throwing.
bool render_gate(tui::Frame& frame, tui::Rect area, const tui::Block& panel, const app::App& app,
                 const std::string& key) {
  std::optional<tui::Text> gate;
  if (!app.news.enabled) {
    gate = no_key_text();
  } else if (auto error = app.news.feed_errors.find(key); error != app.news.feed_errors.end()) {
    gate = error_text(error->second, app.theme);
  } else if (!app.news.feeds.contains(key)) {
    gate = tui::Text(tui::Line("loading…", kDim));
  }
  if (!gate) return false;
  frame.render(tui::Paragraph(std::move(*gate)).block(panel), area);
  return true;
}

// Market and Trending return inside the switch; only Ticker goes on to the watchlist, where no
// selection gives an empty label.
std::string scope_label(const app::App& app) {
  switch (app.news.scope) {
    case config::NewsScope::Market:
      return "market";
    case config::NewsScope::Trending:
      return "trending";
    case config::NewsScope::Ticker:
      break;
  }
  const std::string* symbol = app.watchlist.selected_symbol();
  return symbol ? *symbol : std::string();
}

std::string panel_title(const app::App& app) {
  if (app.news.scope == config::NewsScope::Trending) {
    return fmt::format(" News · {} ", scope_label(app));
  }
  return fmt::format(" News · {} · score {}+ ", scope_label(app), app.news.news_min_score);
}

std::string empty_feed_text(const app::App& app) {
  if (app.news.scope == config::NewsScope::Trending) return "no trending stories right now";
  // A minimum below 2 is treated as no filter, so the text does not suggest lowering it. With a
  // minimum of 6 the text names "score 6+" and the key to press.
  if (app.news.news_min_score < 2) return fmt::format("no recent news for {}", scope_label(app));
  return fmt::format("no recent news for {} with score {}+ (press - to lower the filter)",
                     scope_label(app), app.news.news_min_score);
}

void render_message(tui::Frame& frame, tui::Rect area, const tui::Block& panel, std::string text) {
  frame.render(tui::Paragraph(tui::Text(tui::Line(std::move(text), kDim))).block(panel), area);
}

tui::Line hint_title(std::string_view label, std::string_view rest, const theme::Theme& theme) {
  return tui::Line{tui::Span(label, tui::fg(theme.accent).with(tui::Modifier::Bold)),
                   tui::Span(rest, kDim)};
}

// The first condition that holds wins, so a paging error stays visible even while a new request is
// running. With nothing to say the result is empty and the caller leaves the border bare.
std::optional<tui::Line> feed_bottom_hint(bool limit_reached,
                                          const std::optional<std::string>& paging_error,
                                          bool more_pages, bool loading, bool on_last_row,
                                          const theme::Theme& theme) {
  if (limit_reached) {
    return tui::Line(fmt::format(" plan archive limit · upgrade: {}/pricing ", ostrel::SITE_HOST),
                     tui::fg(theme.warn));
  }
  if (paging_error) return tui::Line(fmt::format(" {} ", *paging_error), tui::fg(theme.error));
  if (loading) return tui::Line(" loading… ", kDim);
  if (more_pages) {
    // Turns to the accent colour on the last row, where moving further down is what the hint is
    // about.
    return tui::Line(" ↓ load older articles ", on_last_row ? tui::fg(theme.accent) : kDim);
  }
  return std::nullopt;
}

}  // namespace ui::news
