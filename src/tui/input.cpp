#include "tui/input.hpp"

#include <termkey.h>

#include <cstdlib>
#include <stdexcept>

namespace tui {
namespace {

std::optional<KeyCode> map_keysym(TermKeySym sym) {
  using K = KeyCode::Kind;
  switch (sym) {
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL:
      return KeyCode::of(K::Backspace);
    case TERMKEY_SYM_TAB:
      return KeyCode::of(K::Tab);
    case TERMKEY_SYM_ENTER:
    case TERMKEY_SYM_KPENTER:
      return KeyCode::of(K::Enter);
    case TERMKEY_SYM_ESCAPE:
      return KeyCode::of(K::Esc);
    case TERMKEY_SYM_SPACE:
      return KeyCode::character(U' ');
    case TERMKEY_SYM_UP:
      return KeyCode::of(K::Up);
    case TERMKEY_SYM_DOWN:
      return KeyCode::of(K::Down);
    case TERMKEY_SYM_LEFT:
      return KeyCode::of(K::Left);
    case TERMKEY_SYM_RIGHT:
      return KeyCode::of(K::Right);
    case TERMKEY_SYM_HOME:
    case TERMKEY_SYM_FIND:
      return KeyCode::of(K::Home);
    case TERMKEY_SYM_END:
    case TERMKEY_SYM_SELECT:
      return KeyCode::of(K::End);
    case TERMKEY_SYM_PAGEUP:
      return KeyCode::of(K::PageUp);
    case TERMKEY_SYM_PAGEDOWN:
      return KeyCode::of(K::PageDown);
    case TERMKEY_SYM_DELETE:
      return KeyCode::of(K::Delete);
    case TERMKEY_SYM_INSERT:
      return KeyCode::of(K::Insert);
    default:
      break;
  }
  if (sym >= TERMKEY_SYM_KP0 && sym <= TERMKEY_SYM_KP9) {
    return KeyCode::character(U'0' + static_cast<char32_t>(sym - TERMKEY_SYM_KP0));
  }
  return std::nullopt;
}

// Keys this toolkit has no code for (mouse reports, unknown sequences) give nothing.
std::optional<KeyEvent> convert(const TermKeyKey& key) {
  KeyModifiers mods = KeyModifiers::None;
  if (key.modifiers & TERMKEY_KEYMOD_SHIFT) mods = mods | KeyModifiers::Shift;
  if (key.modifiers & TERMKEY_KEYMOD_ALT) mods = mods | KeyModifiers::Alt;
  if (key.modifiers & TERMKEY_KEYMOD_CTRL) mods = mods | KeyModifiers::Ctrl;
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return KeyEvent{KeyCode::character(static_cast<char32_t>(key.code.codepoint)), mods};
    case TERMKEY_TYPE_FUNCTION:
      return KeyEvent{KeyCode::function(key.code.number), mods};
    case TERMKEY_TYPE_KEYSYM: {
      auto code = map_keysym(key.code.sym);
      if (!code) return std::nullopt;
      // Terminals send Shift+Tab as its own sequence; it is BackTab (still flagged shift).
      if (code->kind == KeyCode::Kind::Tab && has(mods, KeyModifiers::Shift)) {
        code = KeyCode::of(KeyCode::Kind::BackTab);
      }
      return KeyEvent{*code, mods};
    }
    default:
      return std::nullopt;
  }
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xc0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xe0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    s.push_back(static_cast<char>(0xf0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
  return s;
}

}  // namespace

std::string describe(const KeyEvent& key) {
  static constexpr const char* kNames[] = {
      "",      "F",    "Enter", "Tab",    "BackTab",  "Esc",    "Up",     "Down",     "Left",
      "Right", "Home", "End",   "PageUp", "PageDown", "Delete", "Insert", "Backspace"};
  std::string out;
  if (has(key.modifiers, KeyModifiers::Ctrl)) out += "Ctrl+";
  if (has(key.modifiers, KeyModifiers::Alt)) out += "Alt+";
  if (has(key.modifiers, KeyModifiers::Shift)) out += "Shift+";
  switch (key.code.kind) {
    case KeyCode::Kind::Char:
      out += key.code.ch == U' ' ? std::string("Space") : utf8(key.code.ch);
      break;
    case KeyCode::Kind::F:
      out += 'F';
      out += std::to_string(static_cast<unsigned>(key.code.ch));
      break;
    default:
      out += kNames[static_cast<int>(key.code.kind)];
  }
  return out;
}

KeyDecoder::KeyDecoder() {
  const char* term = std::getenv("TERM");
  tk_ = termkey_new_abstract(term != nullptr && *term != '\0' ? term : "xterm",
                             TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CTRLC);
  if (tk_ == nullptr) tk_ = termkey_new_abstract("xterm", TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CTRLC);
  if (tk_ == nullptr) throw std::runtime_error("cannot create the key decoder");
  termkey_set_canonflags(tk_, termkey_get_canonflags(tk_) | TERMKEY_CANON_DELBS);
  termkey_set_buffer_size(tk_, 4096);
}

KeyDecoder::~KeyDecoder() { termkey_destroy(tk_); }

void KeyDecoder::push(std::string_view bytes) {
  backlog_.append(bytes);
  feed();
}

void KeyDecoder::feed() {
  if (backlog_.empty()) return;
  std::size_t room = termkey_get_buffer_remaining(tk_);
  std::size_t n = std::min(room, backlog_.size());
  if (n == 0) return;
  std::size_t taken = termkey_push_bytes(tk_, backlog_.data(), n);
  if (taken == static_cast<std::size_t>(-1)) taken = 0;
  backlog_.erase(0, taken);
}

KeyDecoder::Status KeyDecoder::next(KeyEvent& out) {
  while (true) {
    TermKeyKey key;
    TermKeyResult r = termkey_getkey(tk_, &key);
    feed();
    if (r == TERMKEY_RES_KEY) {
      if (auto ev = convert(key)) {
        out = *ev;
        return Status::Key;
      }
      continue;
    }
    if (r == TERMKEY_RES_AGAIN) return Status::Pending;
    if (!backlog_.empty()) continue;
    return Status::None;
  }
}

std::optional<KeyEvent> KeyDecoder::force() {
  TermKeyKey key;
  while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) {
    feed();
    if (auto ev = convert(key)) return ev;
  }
  return std::nullopt;
}

int KeyDecoder::wait_ms() const { return termkey_get_waittime(tk_); }

}  // namespace tui
