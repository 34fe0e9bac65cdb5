#include "keymap/keymap.hpp"

#include <algorithm>

#include "util/text.hpp"

namespace {

struct ActionInfo {
  std::string_view name;
  std::string_view help;
};

constexpr std::array<ActionInfo, ACTION_COUNT> ACTIONS{{
    {"quit", "quit"},
    {"next_view", "next view"},
    {"prev_view", "previous view"},
    {"settings", "open settings"},
    {"help", "this help"},
    {"refresh", "refresh prices and the visible feed"},
    {"up", "move up (ticker or article)"},
    {"down", "move down; last article row loads more"},
    {"left", "previous ticker (News, Insider)"},
    {"right", "next ticker (News, Insider)"},
    {"page_up", "scroll the article card up"},
    {"page_down", "scroll the article card down"},
    {"open", "open the article in the browser"},
    {"card", "full-screen article card"},
    {"cycle_scope", "news scope: ticker, market, trending"},
    {"cycle_layout", "news layout: side or stacked"},
    {"score_up", "raise the feed score filter"},
    {"score_down", "lower the feed score filter"},
    {"chart_style", "candles or line chart"},
    {"toggle_sma", "toggle the SMA overlays"},
    {"toggle_rsi", "toggle the RSI panel"},
    {"next_preset", "next range and interval preset"},
    {"prev_preset", "previous range and interval preset"},
    {"next_theme", "next color preset (Save keeps it)"},
    {"prev_theme", "previous color preset"},
}};

std::size_t index(Action action) { return static_cast<std::size_t>(action); }

KeyCombo normalised(KeyCombo pressed) {
  if (pressed.code.kind == Key::Char || pressed.code.kind == Key::BackTab) {
    pressed.mods &= ~tui::KeyModifiers::Shift;
  }
  return pressed;
}

}  // namespace

const std::array<Action, ACTION_COUNT> ALL_ACTIONS = [] {
  std::array<Action, ACTION_COUNT> all{};
  for (std::size_t i = 0; i < ACTION_COUNT; ++i) all[i] = static_cast<Action>(i);
  return all;
}();

std::string_view action_name(Action action) { return ACTIONS[index(action)].name; }
std::string_view action_help(Action action) { return ACTIONS[index(action)].help; }

std::optional<Action> action_from_name(std::string_view name) {
  for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
    if (ACTIONS[i].name == name) return static_cast<Action>(i);
  }
  return std::nullopt;
}

namespace keymap {

std::vector<KeyCombo> default_keys(Action action) {
  using C = KeyCombo;
  // One action per line reads like the table of defaults it is.
  // clang-format off
  switch (action) {
    case Action::Quit: return {C::character('q')};
    case Action::NextView: return {C::named(Key::Tab)};
    case Action::PrevView: return {C::named(Key::BackTab)};
    case Action::Settings: return {C::character('s')};
    case Action::Help: return {C::character('?')};
    case Action::Refresh: return {C::character('r')};
    case Action::Up: return {C::named(Key::Up), C::character('k')};
    case Action::Down: return {C::named(Key::Down), C::character('j')};
    case Action::Left: return {C::named(Key::Left), C::character('h')};
    case Action::Right: return {C::named(Key::Right), C::character('l')};
    case Action::PageUp: return {C::named(Key::PageUp)};
    case Action::PageDown: return {C::named(Key::PageDown)};
    case Action::Open: return {C::named(Key::Enter), C::character('o')};
    case Action::Card: return {C::character('v')};
    case Action::CycleScope: return {C::character('f')};
    case Action::CycleLayout: return {C::character('x')};
    case Action::ScoreUp: return {C::character('+'), C::character('=')};
    case Action::ScoreDown: return {C::character('-')};
    case Action::ChartStyle: return {C::character('c')};
    case Action::ToggleSma: return {C::character('m')};
    case Action::ToggleRsi: return {C::character('i')};
    case Action::NextPreset: return {C::character('t')};
    case Action::PrevPreset: return {C::character('T')};
    case Action::NextTheme: return {C::character('p')};
    case Action::PrevTheme: return {C::character('P')};
  }
  // clang-format on
  return {};
}

bool is_reserved(const KeyCombo& combo) {
  if (combo.code.kind == Key::Esc) return true;
  if (combo.code.kind != Key::Char) return false;
  // ctrl-c quits, ctrl-z suspends and ctrl-l repaints in every mode, before any key map.
  const bool ctrl = tui::has(combo.mods, tui::KeyModifiers::Ctrl);
  if (ctrl && (combo.code.ch == U'c' || combo.code.ch == U'z' || combo.code.ch == U'l')) {
    return true;
  }
  return combo.code.ch >= U'1' && combo.code.ch <= U'9' && combo.mods == tui::KeyModifiers::None;
}

KeyCombo from_key_event(const tui::KeyEvent& event) {
  return normalised({event.code, event.modifiers});
}

}  // namespace keymap

Keymap::Keymap() {
  for (Action action : ALL_ACTIONS) entries_.push_back({action, keymap::default_keys(action)});
}

const std::vector<KeyCombo>& Keymap::keys(Action action) const {
  return entries_[index(action)].keys;
}

void Keymap::set_keys(Action action, std::vector<KeyCombo> keys) {
  entries_[index(action)].keys = std::move(keys);
}

std::optional<Action> Keymap::lookup(KeyCombo pressed) const {
  const KeyCombo key = normalised(pressed);
  for (const Entry& entry : entries_) {
    if (std::find(entry.keys.begin(), entry.keys.end(), key) != entry.keys.end()) {
      return entry.action;
    }
  }
  return std::nullopt;
}
