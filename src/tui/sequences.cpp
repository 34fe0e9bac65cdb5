#include "tui/sequences.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tui {
namespace {

using Kind = ScannedSequence::Kind;

constexpr std::string_view kMouseIntro = "\x1b[<";
constexpr std::string_view kFocusIn = "\x1b[I";
constexpr std::string_view kFocusOut = "\x1b[O";
// Three numbers of at most a few digits each: anything longer is not a mouse report.
constexpr std::size_t kMaxMouseReport = 32;

// True when `bytes` is a proper prefix of `whole` (the rest may still come).
bool is_prefix_of(std::string_view bytes, std::string_view whole) {
  return bytes.size() < whole.size() && whole.starts_with(bytes);
}

ScannedSequence complete(std::size_t length, std::optional<Event> event = std::nullopt) {
  return ScannedSequence{Kind::Complete, length, std::move(event), false};
}

ScannedSequence partial(bool in_paste = false) {
  return ScannedSequence{Kind::Partial, 0, std::nullopt, in_paste};
}

MouseEvent decode_mouse(unsigned code, unsigned column, unsigned row, bool release) {
  MouseEvent m;
  if (code & 4) m.modifiers = m.modifiers | KeyModifiers::Shift;
  if (code & 8) m.modifiers = m.modifiers | KeyModifiers::Alt;
  if (code & 16) m.modifiers = m.modifiers | KeyModifiers::Ctrl;
  const unsigned low = code & 3;
  static constexpr std::array<MouseButton, 4> kButtons = {MouseButton::Left, MouseButton::Middle,
                                                          MouseButton::Right, MouseButton::None};
  static constexpr std::array<MouseButton, 4> kWheel = {
      MouseButton::WheelUp, MouseButton::WheelDown, MouseButton::WheelLeft,
      MouseButton::WheelRight};
  if (code >= 128) {  // the extra buttons (8 to 11) have no name here
    m.kind = release ? MouseEvent::Kind::Release : MouseEvent::Kind::Press;
    m.button = MouseButton::None;
  } else if (code & 64) {
    m.kind = MouseEvent::Kind::Wheel;
    m.button = kWheel[low];
  } else if (code & 32) {
    m.kind = low == 3 ? MouseEvent::Kind::Move : MouseEvent::Kind::Drag;
    m.button = kButtons[low];
  } else {
    m.kind = release ? MouseEvent::Kind::Release : MouseEvent::Kind::Press;
    m.button = kButtons[low];
  }
  // Reports count from 1; a zero (never sent by a sane terminal) stays at the first cell.
  m.column = column > 0 ? static_cast<int>(column - 1) : 0;
  m.row = row > 0 ? static_cast<int>(row - 1) : 0;
  return m;
}

// "ESC [ < Cb ; Cx ; Cy M" (press, motion, wheel) or "... m" (release).
ScannedSequence scan_mouse(std::string_view bytes) {
  std::array<unsigned, 3> params{};
  std::size_t n = 0;
  bool digits = false;
  for (std::size_t i = kMouseIntro.size(); i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (i >= kMaxMouseReport) return complete(i);  // not a report: drop what was read
    if (c >= '0' && c <= '9') {
      if (params[n] < 100000) params[n] = params[n] * 10 + static_cast<unsigned>(c - '0');
      digits = true;
    } else if (c == ';' && n < 2) {
      ++n;
      digits = false;
    } else if ((c == 'M' || c == 'm') && n == 2 && digits) {
      return complete(i + 1, Event{decode_mouse(params[0], params[1], params[2], c == 'm')});
    } else {
      return complete(i);  // a torn report: dropped, the byte that broke it is read anew
    }
  }
  return partial();
}

ScannedSequence scan_paste(std::string_view bytes, std::size_t searched) {
  // The end marker may straddle the old and the new bytes.
  const std::size_t from = std::max(
      kPasteBegin.size(), searched >= kPasteEnd.size() ? searched - kPasteEnd.size() + 1 : 0);
  const auto end = bytes.find(kPasteEnd, from);
  if (end == std::string_view::npos) return partial(true);
  const auto text = bytes.substr(kPasteBegin.size(), end - kPasteBegin.size());
  return complete(end + kPasteEnd.size(), Event{PasteEvent{std::string(text)}});
}

}  // namespace

ScannedSequence scan_sequence(std::string_view bytes, std::size_t paste_searched) {
  if (bytes.empty() || bytes[0] != '\x1b') return {};
  if (bytes.starts_with(kPasteBegin)) return scan_paste(bytes, paste_searched);
  // A paste end without a beginning (the beginning was lost or cut off): nothing to do.
  if (bytes.starts_with(kPasteEnd)) return complete(kPasteEnd.size());
  if (bytes.starts_with(kMouseIntro)) return scan_mouse(bytes);
  if (bytes.starts_with(kFocusIn)) return complete(kFocusIn.size(), Event{FocusEvent{true}});
  if (bytes.starts_with(kFocusOut)) return complete(kFocusOut.size(), Event{FocusEvent{false}});
  for (auto whole : {kPasteBegin, kPasteEnd, kMouseIntro, kFocusIn, kFocusOut}) {
    if (is_prefix_of(bytes, whole)) return partial();
  }
  return {};
}

ScannedSequence give_up_sequence(std::string_view bytes) {
  if (bytes.starts_with(kPasteBegin)) {
    return complete(bytes.size(), Event{PasteEvent{std::string(bytes.substr(kPasteBegin.size()))}});
  }
  if (bytes.starts_with(kMouseIntro) && bytes.size() > kMouseIntro.size()) {
    return complete(bytes.size());
  }
  return {};
}

}  // namespace tui
