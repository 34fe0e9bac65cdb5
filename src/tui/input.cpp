#include "tui/input.hpp"

#include <termkey.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tui/sequences.hpp"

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

InputDecoder::InputDecoder() {
  const char* term = std::getenv("TERM");
  tk_ = termkey_new_abstract(term != nullptr && *term != '\0' ? term : "xterm",
                             TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CTRLC);
  if (tk_ == nullptr) tk_ = termkey_new_abstract("xterm", TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CTRLC);
  if (tk_ == nullptr) throw std::runtime_error("cannot create the key decoder");
  termkey_set_canonflags(tk_, termkey_get_canonflags(tk_) | TERMKEY_CANON_DELBS);
  termkey_set_buffer_size(tk_, 4096);
}

InputDecoder::~InputDecoder() { termkey_destroy(tk_); }

void InputDecoder::push(std::string_view bytes) { backlog_.append(bytes); }

bool InputDecoder::feed_keys() {
  // Up to the next ESC only: what starts there may be a paste or a mouse report, which must be
  // looked at before the key decoder turns it into keys.
  std::size_t n = backlog_.find('\x1b', 1);
  if (n == std::string::npos) n = backlog_.size();
  n = std::min(n, termkey_get_buffer_remaining(tk_));
  if (n == 0) return false;
  std::size_t taken = termkey_push_bytes(tk_, backlog_.data(), n);
  if (taken == static_cast<std::size_t>(-1)) taken = 0;
  backlog_.erase(0, taken);
  return taken > 0;
}

std::optional<Event> InputDecoder::take_termkey(bool forced) {
  TermKeyKey key;
  while ((forced ? termkey_getkey_force(tk_, &key) : termkey_getkey(tk_, &key)) ==
         TERMKEY_RES_KEY) {
    if (auto ev = convert(key)) return Event{*ev};
  }
  return std::nullopt;
}

InputDecoder::Status InputDecoder::next(Event& out) {
  while (true) {
    // Bytes already in the key decoder arrived before the backlog: their keys come first.
    TermKeyKey key;
    const TermKeyResult r = termkey_getkey(tk_, &key);
    if (r == TERMKEY_RES_KEY) {
      if (auto ev = convert(key)) {
        out = *ev;
        return Status::Event;
      }
      continue;
    }
    if (r == TERMKEY_RES_AGAIN) {
      if (backlog_.empty()) return Status::Pending;
      // A special sequence right after a lone ESC: that ESC was a key of its own.
      if (scan_sequence(backlog_).kind != ScannedSequence::Kind::NotSpecial) {
        if (auto ev = take_termkey(true)) {
          out = *ev;
          return Status::Event;
        }
        continue;
      }
      if (!feed_keys()) return Status::Pending;
      continue;
    }
    if (backlog_.empty()) return Status::None;
    auto seq = scan_sequence(backlog_, paste_searched_);
    switch (seq.kind) {
      case ScannedSequence::Kind::Partial:
        // A long paste arrives in many reads: its end is looked for only in the new bytes.
        if (seq.in_paste) paste_searched_ = backlog_.size();
        return Status::Pending;
      case ScannedSequence::Kind::Complete:
        backlog_.erase(0, seq.length);
        paste_searched_ = 0;
        if (seq.event) {
          out = std::move(*seq.event);
          return Status::Event;
        }
        continue;
      case ScannedSequence::Kind::NotSpecial:
        if (!feed_keys()) return Status::None;
        continue;
    }
  }
}

std::optional<Event> InputDecoder::force() {
  if (auto ev = take_termkey(true)) return ev;
  auto seq = give_up_sequence(backlog_);
  if (seq.kind == ScannedSequence::Kind::Complete) {
    backlog_.erase(0, seq.length);
    paste_searched_ = 0;
    return std::move(seq.event);
  }
  // Not a sequence after all: its bytes are keys as they stand (ESC [ alone is Alt+[).
  feed_keys();
  return take_termkey(true);
}

int InputDecoder::wait_ms() const {
  // Long enough for a paste that arrives in pieces, short enough that a lost paste end does
  // not hold the keyboard for long.
  static constexpr int kPasteWaitMs = 1000;
  if (backlog_.starts_with(kPasteBegin)) return kPasteWaitMs;
  return termkey_get_waittime(tk_);
}

}  // namespace tui
