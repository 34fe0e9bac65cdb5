#pragma once
// Keyboard actions, their default keys, the key-name grammar of [keybindings], and the resolved
// key map that the application consults for every key press.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/keys_spec.hpp"
#include "tui/input.hpp"
#include "util/error.hpp"

namespace keymap {

// The number is the order used everywhere: defaults, conflict resolution (earlier wins), lookup.
// Count is not an action: it counts them, so that the action table must have a row for each.
enum class Action : std::uint8_t {
  Quit,
  NextView,
  PrevView,
  Settings,
  Help,
  Refresh,
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  Open,
  Card,
  CycleScope,
  CycleLayout,
  ScoreUp,
  ScoreDown,
  ChartStyle,
  ToggleSma,
  ToggleRsi,
  NextPreset,
  PrevPreset,
  NextTheme,
  PrevTheme,
  AddSymbol,
  RemoveSymbol,
  MoveSymbolUp,
  MoveSymbolDown,
  CycleSort,
  Filter,
  First,
  Last,
  Alert,
  Warnings,
  Count,
};

inline constexpr std::size_t ACTION_COUNT = static_cast<std::size_t>(Action::Count);

// Every action in order.
extern const std::array<Action, ACTION_COUNT> ALL_ACTIONS;

// The [keybindings] name of an action ("next_view").
std::string_view action_name(Action action);
// What the help overlay says about an action.
std::string_view action_help(Action action);
// The action with exactly this name (no case folding).
std::optional<Action> action_from_name(std::string_view name);

// The key codes a binding can name are the terminal toolkit's; other codes never match.
using Key = tui::KeyCode::Kind;

// One key with its modifiers. Equal when code, payload (character or function-key number) and
// modifiers are equal; the factories keep the payload zero for every other code.
struct KeyCombo {
  tui::KeyCode code;
  tui::KeyModifiers mods = tui::KeyModifiers::None;

  static constexpr KeyCombo character(char32_t c, tui::KeyModifiers mods = {}) {
    return {tui::KeyCode::character(c), mods};
  }
  static constexpr KeyCombo function(unsigned number, tui::KeyModifiers mods = {}) {
    return {tui::KeyCode::function(static_cast<int>(number)), mods};
  }
  static constexpr KeyCombo named(Key key, tui::KeyModifiers mods = {}) {
    return {tui::KeyCode::of(key), mods};
  }

  constexpr bool operator==(const KeyCombo&) const = default;
};

class Keymap {
 public:
  struct Entry {
    Action action;
    std::vector<KeyCombo> keys;

    bool operator==(const Entry&) const = default;
  };

  // Every action with its default keys.
  Keymap();
  static Keymap defaults() { return Keymap(); }
  // The defaults with the [keybindings] table applied and conflicts resolved; every problem
  // becomes a warning.
  static Keymap from_bindings(const std::map<std::string, config::KeysSpec>& bindings,
                              std::vector<std::string>& warnings);

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<KeyCombo>& keys(Action action) const;
  void set_keys(Action action, std::vector<KeyCombo> keys);

  // Takes every key from all but the first action (in action order) that holds it.
  void resolve_conflicts(std::vector<std::string>& warnings);

  // One compact label for a group of actions (footer hints): "↑↓", "tab/shift-tab".
  std::string labels(std::span<const Action> actions) const;
  // Every key of one action, separated by spaces (help overlay).
  std::string action_labels(Action action) const;

  // The action a key press triggers, if any. Shift is dropped from characters and BackTab
  // first, as keymap::from_key_event does.
  std::optional<Action> lookup(KeyCombo pressed) const;

  bool operator==(const Keymap&) const = default;

 private:
  std::vector<Entry> entries_;  // one per action, in action order
};

std::vector<KeyCombo> default_keys(Action action);

// Parses "[ctrl-][alt-][shift-]key"; the error is "bad key "{text}" (grammar: ...)".
util::Result<KeyCombo> parse_key(std::string_view text);

// Keys the application handles itself and configuration may not bind: Esc, ctrl-c, ctrl-z,
// ctrl-l, bare 1-9.
bool is_reserved(const KeyCombo& combo);

// The short label of a key: "ctrl-x", "⏎", "pgup", "shift-tab".
std::string combo_label(const KeyCombo& combo);

// The key a terminal key event stands for, ready for lookup. Terminals report "T" as T with
// shift and Shift+Tab as BackTab with shift; bindings hold neither shift, so it is dropped from
// characters and BackTab.
KeyCombo from_key_event(const tui::KeyEvent& event);

}  // namespace keymap
