// Price alerts while the program runs: moving each symbol's arming on with its quotes,
// announcing what fired (footer, desktop notification, and the bell through the loop), and the
// window that sets a symbol's limits and saves them into [alerts].

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/app.hpp"
#include "util/shortest_number.hpp"
#include "util/text.hpp"
#include "util/utf8.hpp"
#include "util/wrap.hpp"

namespace app {

namespace {

using Kind = tui::KeyCode::Kind;

// Reads the limit typed into a window field into `limit` (none for an empty field); false for
// a field that is not a positive number.
bool read_limit(std::string_view text, std::optional<double>& limit) {
  limit.reset();
  if (text.empty()) return true;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value <= 0) {
    return false;
  }
  limit = value;
  return true;
}

bool limit_char(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.'; }

// The name the file gives the symbol's entry: an existing spelling ("aapl") is kept so that a
// save changes that entry rather than adding a second one.
std::string entry_name(const config::Config& config, const std::string& symbol) {
  if (config.alerts) {
    for (const auto& [written, entry] : *config.alerts) {
      if (util::unicode_upper(util::trim(written)) == symbol) return written;
    }
  }
  return symbol;
}

}  // namespace

bool App::announce_alerts() {
  auto text = alerts.take_announcement();
  if (!text) return false;
  if (notifier) notifier(*text);
  notice = std::move(text);
  return resolved.bell;
}

void App::open_alert_window() {
  const std::string* symbol = watchlist.selected_symbol();
  if (!symbol) return;
  AlertWindow& window = overlay.show(AlertWindow{});
  window.symbol = *symbol;
  if (const auto alert = alerts.limits.find(*symbol); alert != alerts.limits.end()) {
    for (const market::AlertKind kind : market::ALL_ALERT_KINDS) {
      if (const auto limit = alert->second.limit(kind)) {
        window.fields[static_cast<std::size_t>(kind)] = util::shortest_number(*limit);
      }
    }
  }
}

bool App::alert_window_key(AlertWindow& window, const tui::KeyEvent& key) {
  std::string& field = window.fields[window.field];
  switch (key.code.kind) {
    case Kind::Esc:
      overlay.close();
      return true;
    case Kind::Up:
    case Kind::BackTab:
      window.field = util::wrapped_index(window.field, -1, window.fields.size());
      return true;
    case Kind::Down:
    case Kind::Tab:
      window.field = util::wrapped_index(window.field, 1, window.fields.size());
      return true;
    case Kind::Backspace:
      util::pop_char(field);
      window.error.reset();
      return true;
    case Kind::Char:
      if (limit_char(key.code.ch) && !tui::has(key.modifiers, tui::KeyModifiers::Ctrl)) {
        util::append_utf8(field, key.code.ch);
        window.error.reset();
      }
      return true;
    case Kind::Delete: {
      const std::string symbol = window.symbol;
      overlay.close();
      set_alert(symbol, {});
      return true;
    }
    case Kind::Enter:
      break;
    default:
      return true;
  }
  market::Alert alert;
  std::array<std::optional<double>*, market::ALERT_KIND_COUNT> targets{&alert.above, &alert.below,
                                                                       &alert.move_pct};
  for (std::size_t i = 0; i < window.fields.size(); ++i) {
    if (!read_limit(window.fields[i], *targets[i])) {
      window.field = i;
      window.error = "not a positive number";
      return true;
    }
  }
  const std::string symbol = window.symbol;
  overlay.close();
  set_alert(symbol, alert);
  return true;
}

void App::set_alert(const std::string& symbol, const market::Alert& alert) {
  const bool saved = save(
      [&](config::Config& file) {
        const std::string name = entry_name(file, symbol);
        if (alert.empty()) {
          if (file.alerts) file.alerts->erase(name);
          return;
        }
        config::AlertEntry entry;
        for (const market::AlertKind kind : market::ALL_ALERT_KINDS) {
          if (const auto limit = alert.limit(kind)) {
            entry.values.emplace(std::string(market::alert_key(kind)), *limit);
          }
        }
        if (!file.alerts) file.alerts.emplace();
        (*file.alerts)[name] = std::move(entry);
      },
      "alert");
  // The screen shows what the file holds: an alert that could not be saved is not in effect.
  if (!saved) return;
  alerts.set(symbol, alert);
  // A limit the price is already past shows at once, not at the next poll.
  if (const auto data = board.tickers.find(symbol); data != board.tickers.end()) {
    alerts.watch(symbol, data->second.quote);
  }
}

}  // namespace app
