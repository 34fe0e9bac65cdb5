// Key names: the grammar of [keybindings] values and the short labels shown on screen.

#include <utf8proc.h>

#include <array>

#include "keymap/keymap.hpp"
#include "util/text.hpp"
#include "util/utf8.hpp"

namespace keymap {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array<NamedKey, 19> NAMED_KEYS{{
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"home", Key::Home},
    {"end", Key::End},
    {"pgup", Key::PageUp},
    {"pageup", Key::PageUp},
    {"pgdn", Key::PageDown},
    {"pagedown", Key::PageDown},
    {"enter", Key::Enter},
    {"return", Key::Enter},
    {"tab", Key::Tab},
    {"backtab", Key::BackTab},
    {"esc", Key::Esc},
    {"del", Key::Delete},
    {"delete", Key::Delete},
    {"insert", Key::Insert},
    {"backspace", Key::Backspace},
}};

// The code point when `text` is exactly one character.
std::optional<char32_t> single_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const util::DecodedChar c = util::decode_char(text, 0);
  if (!c.valid || c.length != text.size()) return std::nullopt;
  return c.code_point;
}

// C0, DEL and C1: no terminal reports one as a character key (Esc and ctrl-c arrive as keys of
// their own), and accepting them would get round the reserved keys.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

// "f1" to "f12".
std::optional<unsigned> function_key_number(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f' || name[1] == '0') return std::nullopt;
  unsigned number = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  if (number < 1 || number > 12) return std::nullopt;
  return number;
}

// Strips one leading modifier prefix that has at least one character after it.
bool strip_modifier(std::string_view& rest, tui::KeyModifiers& mods) {
  constexpr std::array<std::pair<std::string_view, tui::KeyModifiers>, 3> prefixes{
      {{"ctrl-", tui::KeyModifiers::Ctrl},
       {"alt-", tui::KeyModifiers::Alt},
       {"shift-", tui::KeyModifiers::Shift}}};
  for (const auto& [prefix, flag] : prefixes) {
    if (rest.size() > prefix.size() && util::iequals_ascii(rest.substr(0, prefix.size()), prefix)) {
      mods |= flag;
      rest.remove_prefix(prefix.size());
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {
constexpr tui::KeyModifiers SHIFT = tui::KeyModifiers::Shift;
}  // namespace

util::Result<KeyCombo> parse_key(std::string_view text) {
  std::string_view rest = util::trim(text);
  tui::KeyModifiers mods = tui::KeyModifiers::None;
  while (strip_modifier(rest, mods)) {
  }

  if (const auto c = single_character(rest); c && !is_control(*c)) {
    // Shift is spelled by the character itself: shift-t is T.
    char32_t code = *c;
    if (tui::has(mods, SHIFT) && code >= U'a' && code <= U'z') code = code - U'a' + U'A';
    return KeyCombo::character(code, mods & ~SHIFT);
  }

  const std::string name = util::ascii_lower(rest);
  if (const auto number = function_key_number(name)) return KeyCombo::function(*number, mods);
  if (name == "space") {
    return KeyCombo::character(U' ', mods & ~SHIFT);
  }
  for (const NamedKey& named : NAMED_KEYS) {
    if (named.name != name) continue;
    if (named.key == Key::Tab && tui::has(mods, SHIFT)) {
      return KeyCombo::named(Key::BackTab, mods & ~SHIFT);
    }
    // BackTab already means shift (a pressed Shift+Tab is looked up without it): kept, shift
    // would make a binding that never matches.
    if (named.key == Key::BackTab) return KeyCombo::named(Key::BackTab, mods & ~SHIFT);
    return KeyCombo::named(named.key, mods);
  }
  return util::fail("bad key \"" + std::string(text) + "\" (grammar: [ctrl-][alt-][shift-]key)");
}

std::string combo_label(const KeyCombo& combo) {
  std::string label;
  if (tui::has(combo.mods, tui::KeyModifiers::Ctrl)) label += "ctrl-";
  if (tui::has(combo.mods, tui::KeyModifiers::Alt)) label += "alt-";
  // A character spells shift itself and BackTab carries it in its label.
  const bool spells_shift = combo.code.kind == Key::Char || combo.code.kind == Key::BackTab;
  if (tui::has(combo.mods, tui::KeyModifiers::Shift) && !spells_shift) label += "shift-";
  switch (combo.code.kind) {
    case Key::Char:
      util::append_utf8(label, combo.code.ch);
      return label;
    case Key::F:
      return label + "f" + std::to_string(static_cast<unsigned>(combo.code.ch));
    case Key::Enter:
      return label + "⏎";
    case Key::Tab:
      return label + "tab";
    case Key::BackTab:
      return label + "shift-tab";
    case Key::Esc:
      return label + "esc";
    case Key::Up:
      return label + "↑";
    case Key::Down:
      return label + "↓";
    case Key::Left:
      return label + "←";
    case Key::Right:
      return label + "→";
    case Key::Home:
      return label + "home";
    case Key::End:
      return label + "end";
    case Key::PageUp:
      return label + "pgup";
    case Key::PageDown:
      return label + "pgdn";
    case Key::Delete:
      return label + "delete";
    case Key::Insert:
      return label + "insert";
    case Key::Backspace:
      return label + "backspace";
  }
  return label;
}

namespace {

bool is_letter_or_digit(char32_t c) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// Single symbols read well side by side (↑↓, +-); anything wordy needs a separator.
bool joins_without_separator(const std::vector<std::string>& labels) {
  for (const std::string& label : labels) {
    const auto c = single_character(label);
    if (!c || is_letter_or_digit(*c)) return false;
  }
  return true;
}

}  // namespace

std::string Keymap::labels(std::span<const Action> actions) const {
  std::vector<std::string> firsts;
  for (Action action : actions) {
    const auto& action_keys = keys(action);
    if (!action_keys.empty()) firsts.push_back(keymap::combo_label(action_keys.front()));
  }
  const std::string_view separator = joins_without_separator(firsts) ? "" : "/";
  std::string out;
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    if (i > 0) out += separator;
    out += firsts[i];
  }
  return out;
}

std::string Keymap::action_labels(Action action) const {
  std::string out;
  for (const KeyCombo& combo : keys(action)) {
    if (!out.empty()) out += ' ';
    out += keymap::combo_label(combo);
  }
  return out;
}

}  // namespace keymap
