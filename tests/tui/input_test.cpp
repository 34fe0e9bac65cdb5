#include "tui/input.hpp"

#include <gtest/gtest.h>

#include "support/env.hpp"

namespace {

using tui::KeyCode;
using tui::KeyDecoder;
using tui::KeyEvent;
using tui::KeyModifiers;
using K = tui::KeyCode::Kind;

TEST(KeyDecoder, DecodesKeysFromTerminalBytes) {
  testing_support::ScopedEnv env;
  env.set("TERM", "xterm");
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
    KeyDecoder d;
    d.push(c.bytes);
    KeyEvent got;
    ASSERT_EQ(d.next(got), KeyDecoder::Status::Key) << tui::describe(c.key);
    EXPECT_EQ(got, c.key) << tui::describe(got) << " for " << tui::describe(c.key);
    EXPECT_EQ(d.next(got), KeyDecoder::Status::None);
  }
}

TEST(KeyDecoder, ALoneEscapeWaitsThenBecomesEsc) {
  KeyDecoder d;
  d.push("\x1b");
  KeyEvent got;
  EXPECT_EQ(d.next(got), KeyDecoder::Status::Pending);
  EXPECT_GT(d.wait_ms(), 0);
  auto forced = d.force();
  ASSERT_TRUE(forced.has_value());
  EXPECT_EQ(*forced, (KeyEvent{KeyCode::of(K::Esc)}));
}

TEST(KeyDecoder, SeveralKeysInOneReadComeOutInOrder) {
  KeyDecoder d;
  d.push("ab\x1b[Bc");
  std::vector<std::string> names;
  KeyEvent got;
  while (d.next(got) == KeyDecoder::Status::Key) names.push_back(tui::describe(got));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "Down", "c"}));
}

}  // namespace
