#include "ui/ui.hpp"

#include <fmt/format.h>

#include <ctime>

#include "tui/layout.hpp"
#include "tui/text.hpp"
#include "ui/article.hpp"
#include "ui/footer_prompt.hpp"
#include "ui/help.hpp"
#include "ui/screen_map.hpp"
#include "ui/settings_window.hpp"
#include "util/utf8.hpp"

namespace ui {
namespace {

using tui::Modifier;
using tui::Span;
using tui::Style;

constexpr std::string_view kSettingsFooter = " ↑↓ move · ←→ change · enter edit/save · esc close";
constexpr std::string_view kCardFooter =
    " ↑↓/jk scroll · pgup/pgdn page · ⏎ open in browser · esc/v close";
constexpr std::string_view kHelpFooter = " ↑↓/jk scroll · pgup/pgdn page · esc/? close";
// Long enough for any symbol and a readable cause; error bodies can be kilobytes.
constexpr std::size_t kFooterErrorChars = 120;

const Style kDim = tui::modifier(Modifier::Dim);

std::string clock_text(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  const std::size_t n = std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return std::string(text, n);
}

tui::Line header_line(const app::App& app) {
  const theme::Theme& theme = app.theme;
  tui::Line line;
  line.spans.reserve(VIEWS.size() + 5);
  line.spans.emplace_back(" ostrel-tui ", tui::fg(theme.accent).with(Modifier::Bold));
  line.spans.emplace_back(fmt::format("· {} ", app.source_name), kDim);
  const Style active = tui::fg(theme.accent_text).with_bg(theme.accent);
  for (std::size_t i = 0; i < VIEWS.size(); ++i) {
    const View& v = *VIEWS[i];
    line.spans.emplace_back(fmt::format(" {}:{} ", i + 1, v.title()),
                            v.id() == app.view ? active : kDim);
  }
  line.spans.emplace_back(app.news_enabled ? " · ostrel ✓" : " · ostrel: no key (s)", kDim);
  line.spans.emplace_back(app.last_update ? fmt::format(" · upd {}", clock_text(*app.last_update))
                                          : std::string(" · loading…"),
                          kDim);
  line.spans.emplace_back(" · " + std::string(market::name(app.interval)), kDim);
  return line;
}

std::string footer_text(const app::App& app) {
  if (app.settings.open) return std::string(kSettingsFooter);
  if (app.card_open) return std::string(kCardFooter);
  if (app.help_open) return std::string(kHelpFooter);
  return footer_line(view(app.view).hints(), app.keymap);
}

tui::Line footer(const app::App& app) {
  if (auto prompt = footer_prompt::prompt_line(app)) return std::move(*prompt);
  tui::Line line(footer_prompt::status_spans(app));
  line.spans.emplace_back(footer_text(app), kDim);
  if (!app.symbol_errors.empty()) {
    const auto& [symbol, message] = *app.symbol_errors.begin();
    line.spans.emplace_back(ellipsize("  " + symbol + ": " + message, kFooterErrorChars),
                            tui::fg(app.theme.error).with(Modifier::Bold));
  }
  return line;
}

// The Table view's hints, which every view without a list of its own shows.
const std::vector<Hint>& default_hints() {
  static const std::vector<Hint> hints{
      {{keymap::Action::Quit}, "", "quit"},
      {{}, "tab/1-9", "view"},
      {{keymap::Action::Up, keymap::Action::Down}, "", "select"},
      {{keymap::Action::NextPreset}, "", "interval"},
      {{keymap::Action::Refresh}, "", "refresh"},
      {{keymap::Action::Settings}, "", "settings"},
      {{keymap::Action::Help}, "", "help"},
  };
  return hints;
}

}  // namespace

const std::vector<Hint>& View::hints() const { return default_hints(); }

std::string footer_line(std::span<const Hint> hints, const keymap::Keymap& keymap) {
  std::string out;
  for (const Hint& hint : hints) {
    out += out.empty() ? " " : " · ";
    out += hint.actions.empty() ? std::string(hint.keys) : keymap.labels(hint.actions);
    out += ' ';
    out += hint.label;
  }
  return out;
}

std::string ellipsize(std::string_view text, std::size_t max) {
  if (max == 0 || util::char_count(text) <= max) return std::string(text);
  return std::string(util::first_chars(text, max - 1)) + "…";
}

void draw(tui::Frame& frame, app::App& app) {
  app.mark_selected_seen();
  app.screen = {};
  const auto rows = tui::Layout::vertical({tui::Constraint::Length(1), tui::Constraint::Min(0),
                                           tui::Constraint::Length(1)})
                        .split(frame.area());
  tui::Buffer& buf = frame.buffer();
  const tui::Line header = header_line(app);
  buf.set_line(rows[0].x, rows[0].y, header, rows[0].width);
  screen_map::note_tabs(app, header, rows[0]);
  view(app.view).render(frame, rows[1], app);
  buf.set_line(rows[2].x, rows[2].y, footer(app), rows[2].width);
  if (app.card_open) article::render(frame, app);
  if (app.help_open) help::render(frame, app);
  if (app.settings.open) settings_window::render(frame, app);
}

}  // namespace ui
