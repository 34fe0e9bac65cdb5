#pragma once
// Terminal input: key, paste, mouse and focus events, and the decoder that turns terminal bytes
// into them (libtermkey for keys). Esc is told apart from Alt+key and escape sequences by
// timing: a lone ESC byte becomes Esc only after wait_ms() without further bytes (the caller
// then calls force()). A paste is one event whatever it holds, so no pasted byte acts as a key.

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

// Text pasted while bracketed paste is on, as the terminal sent it (line breaks usually as CR;
// nothing is removed or sanitised here).
struct PasteEvent {
  std::string text;
  bool operator==(const PasteEvent&) const = default;
};

enum class MouseButton : std::uint8_t {
  None,  // motion without a button, a release that does not say which, extra buttons
  Left,
  Middle,
  Right,
  WheelUp,
  WheelDown,
  WheelLeft,
  WheelRight,
};

// A mouse report (SGR encoding). Column and row count from 0.
struct MouseEvent {
  enum class Kind : std::uint8_t { Press, Release, Drag, Move, Wheel };
  Kind kind = Kind::Press;
  MouseButton button = MouseButton::None;
  int column = 0;
  int row = 0;
  KeyModifiers modifiers = KeyModifiers::None;
  constexpr bool operator==(const MouseEvent&) const = default;
};

// The terminal window gained (true) or lost the focus.
struct FocusEvent {
  bool gained = true;
  constexpr bool operator==(const FocusEvent&) const = default;
};

using Event = std::variant<KeyEvent, ResizeEvent, PasteEvent, MouseEvent, FocusEvent>;

// A readable name such as "Ctrl+c", "Alt+x", "BackTab", "F5" (for logs and tests).
std::string describe(const KeyEvent& key);

class InputDecoder {
 public:
  enum class Status : std::uint8_t {
    Event,    // an event was decoded
    None,     // no complete event in the bytes so far
    Pending,  // a lone ESC or a partial sequence: call force() after wait_ms() of silence
  };

  InputDecoder();
  ~InputDecoder();
  InputDecoder(const InputDecoder&) = delete;
  InputDecoder& operator=(const InputDecoder&) = delete;

  // Queues terminal bytes; bytes the decoder cannot take yet stay queued here.
  void push(std::string_view bytes);
  Status next(Event& out);
  // Takes whatever is pending as it stands (a lone ESC becomes Esc, an unfinished paste is
  // delivered as far as it came, a torn mouse report is dropped).
  std::optional<Event> force();
  // How long to wait for more bytes before force(): long while a paste is arriving.
  int wait_ms() const;

 private:
  // Hands the key decoder the bytes up to the next ESC (a possible special sequence); false
  // when it took none.
  bool feed_keys();
  std::optional<Event> take_termkey(bool forced);

  TermKey* tk_;
  std::string backlog_;
  std::size_t paste_searched_ = 0;  // bytes of an unfinished paste already searched for its end
};

}  // namespace tui
