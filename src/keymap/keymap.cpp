/*
 * Holds the table of actions with their names, help texts and default keys, and maps pressed keys
 * to actions. ACTIONS and a Keymap's entries are both indexed by the action's enum value, which a
 * compile-time check secures for the table and the constructor for the entries. Key events are
 * brought to one normal form before they are compared, so the keys stored in a map have to be in
 * that form too.
 */
#include "keymap/keymap.hpp"

#include <algorithm>

#include "util/text.hpp"

namespace keymap {

namespace {

using C = KeyCombo;

// At most this many default keys per action.
constexpr std::size_t kMaxDefaults = 2;

// A row lists the keys it has, and the places left over are value-initialised, which makes them
// equal to kNoKey. An action that needs more keys than the array holds requires a larger
// kMaxDefaults.
struct ActionRow {
  Action action;
  std::string_view name;                        // in [keybindings]
  std::string_view help;                        // in the key help
  std::array<KeyCombo, kMaxDefaults> defaults;  // unused places hold kNoKey
};

// No key a terminal can send: the character NUL.
constexpr KeyCombo kNoKey{};

// One row per action, in action order: what it is called, what the help says, its default keys.
// clang-format off
constexpr std::array<ActionRow, ACTION_COUNT> ACTIONS{{
    {Action::Quit, "quit", "quit", {C::character('q')}},
    {Action::NextView, "next_view", "next view", {C::named(Key::Tab)}},
    {Action::PrevView, "prev_view", "previous view", {C::named(Key::BackTab)}},
    {Action::Settings, "settings", "open settings", {C::character('s')}},
    {Action::Help, "help", "this help", {C::character('?')}},
    {Action::Refresh, "refresh", "refresh prices and the visible feed", {C::character('r')}},
    {Action::Up, "up", "move up (ticker or article)", {C::named(Key::Up), C::character('k')}},
    {Action::Down, "down", "move down; last article row loads more",
     {C::named(Key::Down), C::character('j')}},
    {Action::Left, "left", "previous ticker (News, Insider)",
     {C::named(Key::Left), C::character('h')}},
    {Action::Right, "right", "next ticker (News, Insider)",
     {C::named(Key::Right), C::character('l')}},
    {Action::PageUp, "page_up", "scroll the article card up", {C::named(Key::PageUp)}},
    {Action::PageDown, "page_down", "scroll the article card down", {C::named(Key::PageDown)}},
    {Action::Open, "open", "open the article in the browser",
     {C::named(Key::Enter), C::character('o')}},
    {Action::Card, "card", "full-screen article card", {C::character('v')}},
    {Action::CycleScope, "cycle_scope", "news scope: ticker, market, trending", {C::character('f')}},
    {Action::CycleLayout, "cycle_layout", "news layout: side or stacked", {C::character('x')}},
    {Action::ScoreUp, "score_up", "raise the feed score filter",
     {C::character('+'), C::character('=')}},
    {Action::ScoreDown, "score_down", "lower the feed score filter", {C::character('-')}},
    {Action::ChartStyle, "chart_style", "candles or line chart", {C::character('c')}},
    {Action::ToggleSma, "toggle_sma", "toggle the SMA overlays", {C::character('m')}},
    {Action::ToggleRsi, "toggle_rsi", "toggle the RSI panel", {C::character('i')}},
    {Action::NextPreset, "next_preset", "next range and interval preset", {C::character('t')}},
    {Action::PrevPreset, "prev_preset", "previous range and interval preset", {C::character('T')}},
    {Action::NextTheme, "next_theme", "next color preset (Save keeps it)", {C::character('p')}},
    {Action::PrevTheme, "prev_theme", "previous color preset", {C::character('P')}},
    {Action::AddSymbol, "add_symbol", "add symbols (several: commas)", {C::character('a')}},
    {Action::RemoveSymbol, "remove_symbol", "remove the selected symbol",
     {C::character('d'), C::named(Key::Delete)}},
    {Action::MoveSymbolUp, "move_symbol_up", "move the selected symbol up",
     {C::character('K'), C::named(Key::Up, tui::KeyModifiers::Shift)}},
    {Action::MoveSymbolDown, "move_symbol_down", "move the selected symbol down",
     {C::character('J'), C::named(Key::Down, tui::KeyModifiers::Shift)}},
    {Action::CycleSort, "sort", "sort: list, symbol, change, price", {C::character('S')}},
    {Action::Filter, "filter", "filter symbols (enter keeps, esc clears)", {C::character('/')}},
    {Action::First, "first", "first row", {C::named(Key::Home), C::character('g')}},
    {Action::Last, "last", "last row", {C::named(Key::End), C::character('G')}},
    {Action::Alert, "alert", "price alert for the selected row", {C::character('A')}},
    {Action::Warnings, "warnings", "list the configuration file's warnings", {C::character('W')}},
}};
// clang-format on

// A row left out, or two in each other's place, is a build error: the action would otherwise
// get an empty name and help and no keys.
constexpr bool rows_in_action_order() {
  for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
    const ActionRow& row = ACTIONS[i];
    // The array has a fixed size, so a missing row shows up as a zeroed one at the end, with
    // action 0 and an empty name. The tests for empty text also catch a row that is in place but
    // was left unfilled.
    if (row.action != static_cast<Action>(i) || row.name.empty() || row.help.empty()) return false;
  }
  return true;
}
static_assert(rows_in_action_order(), "ACTIONS needs one row per Action, in enum order");

// No range check is made: the action must be a real enumerator below ACTION_COUNT, for ACTIONS as
// well as for a map's entries.
std::size_t index(Action action) { return static_cast<std::size_t>(action); }

// A character already shows its Shift, as in 'G' against 'g', and BackTab is itself shift-tab, so
// a Shift reported on top would stop the key from matching. Other keys keep it: shift-up moves a
// symbol while plain up moves the selection. Ctrl and the other modifiers are left alone.
KeyCombo normalised(KeyCombo pressed) {
  if (pressed.code.kind == Key::Char || pressed.code.kind == Key::BackTab) {
    pressed.mods &= ~tui::KeyModifiers::Shift;
  }
  return pressed;
}

}  // namespace

// Built by casting the indices, which relies on enum values that run from 0 without gaps; the
// check on ACTIONS above fails to build otherwise.
const std::array<Action, ACTION_COUNT> ALL_ACTIONS = [] {
  std::array<Action, ACTION_COUNT> all{};
  for (std::size_t i = 0; i < ACTION_COUNT; ++i) all[i] = static_cast<Action>(i);
  return all;
}();

// The view points at a string literal in the table, so it stays valid for the life of the program.
std::string_view action_name(Action action) { return ACTIONS[index(action)].name; }
std::string_view action_help(Action action) { return ACTIONS[index(action)].help; }

// Names must match exactly, case included. The index found is the action itself because the rows
// are in enum order.
std::optional<Action> action_from_name(std::string_view name) {
  for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
    if (ACTIONS[i].name == name) return static_cast<Action>(i);
  }
  return std::nullopt;
}

// Leaves out the unused places, so quit yields one key and up yields two, in table order.
std::vector<KeyCombo> default_keys(Action action) {
  std::vector<KeyCombo> keys;
  for (const KeyCombo& key : ACTIONS[index(action)].defaults) {
    if (key != kNoKey) keys.push_back(key);
  }
  return keys;
}

bool is_reserved(const KeyCombo& combo) {
  // Esc is reserved whatever modifiers come with it.
  if (combo.code.kind == Key::Esc) return true;
  if (combo.code.kind != Key::Char) return false;
  // ctrl-c quits, ctrl-z suspends and ctrl-l repaints in every mode, before any key map.
  const bool ctrl = tui::has(combo.mods, tui::KeyModifiers::Ctrl);
  // Tests that Ctrl is among the modifiers, so ctrl-alt-c is reserved too, while a plain c stays
  // free and is the default for chart_style.
  if (ctrl && (combo.code.ch == U'c' || combo.code.ch == U'z' || combo.code.ch == U'l')) {
    return true;
  }
  // The digits 1 to 9 are reserved without modifiers; 0 and alt-1 can be bound.
  return combo.code.ch >= U'1' && combo.code.ch <= U'9' && combo.mods == tui::KeyModifiers::None;
}

KeyCombo from_key_event(const tui::KeyEvent& event) {
  return normalised({event.code, event.modifiers});
}

// Adds the entries in the order of ALL_ACTIONS, so an entry's position equals its action's value.
// The accessors below index by that, and the entries must not be reordered.
Keymap::Keymap() {
  for (Action action : ALL_ACTIONS) entries_.push_back({action, keymap::default_keys(action)});
}

// The reference points into the map, so it is valid no longer than the map is, and set_keys
// changes what it shows.
const std::vector<KeyCombo>& Keymap::keys(Action action) const {
  return entries_[index(action)].keys;
}

// Replaces the whole list without looking for reserved, repeated or contested keys. After a change
// made here, resolve_conflicts is what takes a key away from a second action.
void Keymap::set_keys(Action action, std::vector<KeyCombo> keys) {
  entries_[index(action)].keys = std::move(keys);
}

// Normalises the key itself, so a raw combination may be passed: 'G' with Shift becomes 'G' and
// finds the action for the last row. Entries are searched in action order, so if two held the same
// key the earlier one would answer. A key that no entry holds gives an empty result.
std::optional<Action> Keymap::lookup(KeyCombo pressed) const {
  const KeyCombo key = normalised(pressed);
  for (const Entry& entry : entries_) {
    if (std::find(entry.keys.begin(), entry.keys.end(), key) != entry.keys.end()) {
      return entry.action;
    }
  }
  return std::nullopt;
}

}  // namespace keymap
