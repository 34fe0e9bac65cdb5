#pragma once
// Keyboard input: key events and the decoder that turns terminal bytes into them (libtermkey).
// Esc is told apart from Alt+key and escape sequences by timing: a lone ESC byte becomes Esc
// only after wait_ms() without further bytes (the caller then calls force()).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tui/flags.hpp"

struct TermKey;

namespace tui {

enum class KeyModifiers : std::uint8_t { None = 0, Shift = 1, Alt = 2, Ctrl = 4 };
template <>
inline constexpr KeyModifiers FLAG_BITS<KeyModifiers> = static_cast<KeyModifiers>(7);

struct KeyCode {
  enum class Kind : std::uint8_t {
    Char,  // `ch` holds the character
    F,     // `ch` holds the function key number (1..)
    Enter,
    Tab,
    BackTab,
    Esc,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Delete,
    Insert,
    Backspace,
  };
  Kind kind = Kind::Char;
  char32_t ch = 0;

  static constexpr KeyCode character(char32_t c) { return {Kind::Char, c}; }
  static constexpr KeyCode function(int n) { return {Kind::F, static_cast<char32_t>(n)}; }
  static constexpr KeyCode of(Kind k) { return {k, 0}; }

  constexpr bool operator==(const KeyCode&) const = default;
};

enum class KeyEventKind : std::uint8_t { Press, Repeat, Release };

struct KeyEvent {
  KeyCode code;
  KeyModifiers modifiers = KeyModifiers::None;
  KeyEventKind kind = KeyEventKind::Press;

  constexpr bool operator==(const KeyEvent&) const = default;
};

struct ResizeEvent {
  int width;
  int height;
  constexpr bool operator==(const ResizeEvent&) const = default;
};

using Event = std::variant<KeyEvent, ResizeEvent>;

// A readable name such as "Ctrl+c", "Alt+x", "BackTab", "F5" (for logs and tests).
std::string describe(const KeyEvent& key);

class KeyDecoder {
 public:
  enum class Status : std::uint8_t {
    Key,      // a key was decoded
    None,     // no complete key in the bytes so far
    Pending,  // a lone ESC (or a partial sequence): call force() after wait_ms() of silence
  };

  KeyDecoder();
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Queues terminal bytes; bytes the decoder cannot take yet stay queued here.
  void push(std::string_view bytes);
  Status next(KeyEvent& out);
  // Takes whatever is pending as keys as they stand (a lone ESC becomes Esc).
  std::optional<KeyEvent> force();
  int wait_ms() const;

 private:
  void feed();

  TermKey* tk_;
  std::string backlog_;
};

}  // namespace tui
