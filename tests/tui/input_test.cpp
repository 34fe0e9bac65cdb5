/*
 * Feeds raw terminal bytes to the decoder and compares the events that come out. Bytes go in with
 * push(), and next() is called until it stops returning Event: None means nothing is left, Pending
 * that the rest may be the start of a longer sequence. A pending rest is completed by more bytes
 * or settled by force(). Many of the comparisons use the short text that describe() makes of an
 * event.
 */
#include "tui/input.hpp"

#include <gtest/gtest.h>

#include "support/env.hpp"

namespace {

using tui::Event;
using tui::InputDecoder;
using tui::KeyCode;
using tui::KeyEvent;
using tui::KeyModifiers;
using K = tui::KeyCode::Kind;

// Every event the decoder gives for `bytes`, forcing what is left pending at the end.
std::vector<Event> decode_all(std::string_view bytes) {
  InputDecoder d;
  d.push(bytes);
  std::vector<Event> out;
  Event ev;
  while (true) {
    const auto status = d.next(ev);
    if (status == InputDecoder::Status::Event) {
      out.push_back(ev);
    } else if (status == InputDecoder::Status::Pending) {
      // force() may give no event, as for a torn mouse report, which is dropped. The loop goes on
      // either way, so it ends only because force() takes the decoder out of Pending.
      if (auto forced = d.force()) out.push_back(*forced);
    } else {
      return out;
    }
  }
}

std::string describe(const Event& ev) {
  if (const auto* k = std::get_if<KeyEvent>(&ev)) return tui::describe(*k);
  if (const auto* p = std::get_if<tui::PasteEvent>(&ev)) return "paste[" + p->text + "]";
  if (const auto* f = std::get_if<tui::FocusEvent>(&ev)) return f->gained ? "focus" : "blur";
  if (const auto* m = std::get_if<tui::MouseEvent>(&ev)) {
    // Kind and button are printed as the numbers behind their enums, so reordering either enum
    // changes the strings expected below. Column and row are counted from 0.
    return "mouse " + std::to_string(static_cast<int>(m->kind)) + " " +
           std::to_string(static_cast<int>(m->button)) + " " + std::to_string(m->column) + "," +
           std::to_string(m->row);
  }
  // Whatever is none of the four kinds above is reported as a resize.
  return "resize";
}

TEST(InputDecoder, DecodesKeysFromTerminalBytes) {
  testing_support::ScopedEnv env;
  // TERM is pinned so that the result cannot vary with the terminal the tests are run from.
  env.set("TERM", "xterm");
  // Cursor keys come in two forms, ESC [ and ESC O. The parameter after the semicolon is 1 plus
  // shift 1, alt 2 and ctrl 4, so 5 means ctrl and 2 means shift. A control byte is the letter
  // with its high bits cleared: 'c' is 0x63, which gives 0x03. A capital such as "T" carries no
  // Shift modifier.
  struct Case {
    const char* bytes;
    KeyEvent key;
  } cases[] = {
      {"\x1b[A", {KeyCode::of(K::Up)}},
      {"\x1bOB", {KeyCode::of(K::Down)}},
      {"\x1b[1;5D", {KeyCode::of(K::Left), KeyModifiers::Ctrl}},
      {"\x1b[1;2C", {KeyCode::of(K::Right), KeyModifiers::Shift}},
      {"\x1b[Z", {KeyCode::of(K::BackTab), KeyModifiers::Shift}},
      {"\t", {KeyCode::of(K::Tab)}},
      {"\r", {KeyCode::of(K::Enter)}},
      {"\x7f", {KeyCode::of(K::Backspace)}},
      {"\x03", {KeyCode::character(U'c'), KeyModifiers::Ctrl}},
      {"\x1bx", {KeyCode::character(U'x'), KeyModifiers::Alt}},
      {"q", {KeyCode::character(U'q')}},
      {"T", {KeyCode::character(U'T')}},
      {" ", {KeyCode::character(U' ')}},
      {"é", {KeyCode::character(U'é')}},
      {"\x1bOP", {KeyCode::function(1)}},
      {"\x1b[15~", {KeyCode::function(5)}},
      {"\x1b[24~", {KeyCode::function(12)}},
      {"\x1b[H", {KeyCode::of(K::Home)}},
      {"\x1b[F", {KeyCode::of(K::End)}},
      {"\x1b[5~", {KeyCode::of(K::PageUp)}},
      {"\x1b[6~", {KeyCode::of(K::PageDown)}},
      {"\x1b[3~", {KeyCode::of(K::Delete)}},
      {"\x1b[2~", {KeyCode::of(K::Insert)}},
  };
  for (const auto& c : cases) {
    InputDecoder d;
    d.push(c.bytes);
    Event got;
    ASSERT_EQ(d.next(got), InputDecoder::Status::Event) << tui::describe(c.key);
    EXPECT_EQ(got, Event{c.key}) << describe(got) << " for " << tui::describe(c.key);
    // None rather than Pending: the decoder must have used up the whole sequence.
    EXPECT_EQ(d.next(got), InputDecoder::Status::None);
  }
}

TEST(InputDecoder, ALoneEscapeWaitsThenBecomesEsc) {
  InputDecoder d;
  d.push("\x1b");
  Event got;
  // A single ESC may be the Esc key, an Alt combination or the start of a sequence, so it cannot
  // be decided yet.
  EXPECT_EQ(d.next(got), InputDecoder::Status::Pending);
  EXPECT_GT(d.wait_ms(), 0);
  auto forced = d.force();
  ASSERT_TRUE(forced.has_value());
  EXPECT_EQ(*forced, Event{KeyEvent{KeyCode::of(K::Esc)}});
}

TEST(InputDecoder, SeveralKeysInOneReadComeOutInOrder) {
  InputDecoder d;
  d.push("ab\x1b[Bc");
  std::vector<std::string> names;
  Event got;
  while (d.next(got) == InputDecoder::Status::Event) names.push_back(describe(got));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "Down", "c"}));
}

// Paste, mouse and focus sequences are read whole: none of their bytes comes out as a key.
TEST(InputDecoder, SequencesThatAreNotKeysNeverLeakAsKeys) {
  // Mouse positions arrive counted from 1, so 10;3 becomes 9,2. In the button code the low two
  // bits are left 0, middle 1, right 2 or none 3, while 32 adds motion and 64 marks the wheel: 34
  // is a right drag, 35 a move with no button, 65 wheel down. A final M is a press, m a release. A
  // malformed report is dropped up to the byte that breaks it, and that byte is read afresh as a
  // key.
  struct Case {
    const char* name;
    std::string_view bytes;
    std::vector<std::string> events;
  } cases[] = {
      {"paste with keys that act", "\x1b[200~q j k \r\nx\x1b[201~", {"paste[q j k \r\nx]"}},
      {"paste between keys", "a\x1b[200~q\x1b[201~b", {"a", "paste[q]", "b"}},
      {"paste holding escape sequences",
       "\x1b[200~\x1b[A\x1b[<0;1;1M\x1b[201~",
       {"paste[\x1b[A\x1b[<0;1;1M]"}},
      {"empty paste", "\x1b[200~\x1b[201~", {"paste[]"}},
      {"paste end marker alone", "\x1b[201~q", {"q"}},
      {"unfinished paste", "\x1b[200~abc", {"paste[abc]"}},
      {"SGR mouse press", "\x1b[<0;10;3M", {"mouse 0 1 9,2"}},
      {"SGR mouse release", "\x1b[<0;10;3m", {"mouse 1 1 9,2"}},
      {"SGR mouse drag (right)", "\x1b[<34;1;1M", {"mouse 2 3 0,0"}},
      {"SGR mouse move", "\x1b[<35;5;6M", {"mouse 3 0 4,5"}},
      {"SGR wheel down", "\x1b[<65;80;24M", {"mouse 4 5 79,23"}},
      {"SGR mouse between keys", "1\x1b[<0;10;3M2", {"1", "mouse 0 1 9,2", "2"}},
      {"torn mouse report", "\x1b[<0;1", {}},
      {"malformed mouse report", "\x1b[<0;1x", {"x"}},
      {"focus in and out", "\x1b[I\x1b[Oq", {"focus", "blur", "q"}},
      {"escape, then a paste", "\x1b\x1b[200~x\x1b[201~", {"Esc", "paste[x]"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& ev : decode_all(c.bytes)) got.push_back(describe(ev));
    EXPECT_EQ(got, c.events) << c.name;
  }
}

TEST(InputDecoder, MouseReportCarriesModifiers) {
  const auto events = decode_all("\x1b[<28;3;4M");  // right button + shift + alt + ctrl
  ASSERT_EQ(events.size(), 1u);
  const auto* m = std::get_if<tui::MouseEvent>(&events[0]);
  ASSERT_NE(m, nullptr);
  // 28 is shift 4 + alt 8 + ctrl 16, which leaves 0 in the button bits: the left button.
  EXPECT_EQ(*m, (tui::MouseEvent{tui::MouseEvent::Kind::Press, tui::MouseButton::Left, 2, 3,
                                 KeyModifiers::Shift | KeyModifiers::Alt | KeyModifiers::Ctrl}));
}

// A paste that arrives over many reads is one event, and waits far longer than a lone Esc.
TEST(InputDecoder, PasteInPiecesIsOneEvent) {
  InputDecoder d;
  Event got;
  // The start marker is cut in two, so the decoder cannot yet know that this is a paste, and the
  // wait measured next is that of an unfinished key sequence.
  d.push("\x1b[20");
  EXPECT_EQ(d.next(got), InputDecoder::Status::Pending);
  const int key_wait = d.wait_ms();
  d.push("0~hello q");
  EXPECT_EQ(d.next(got), InputDecoder::Status::Pending);
  EXPECT_GT(d.wait_ms(), key_wait);
  // The end marker is split as well; its first half must be held back and not delivered as pasted
  // text.
  d.push(" world\x1b[2");
  EXPECT_EQ(d.next(got), InputDecoder::Status::Pending);
  d.push("01~j");
  ASSERT_EQ(d.next(got), InputDecoder::Status::Event);
  EXPECT_EQ(got, Event{tui::PasteEvent{"hello q world"}});
  ASSERT_EQ(d.next(got), InputDecoder::Status::Event);
  EXPECT_EQ(describe(got), "j");
  EXPECT_EQ(d.next(got), InputDecoder::Status::None);
}

}  // namespace
