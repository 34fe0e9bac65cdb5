#pragma once
// Helpers for tests: render a widget into a buffer of a chosen size and read it back.
//
//   auto buf = tui::testing::render(paragraph, 20, 3);
//   EXPECT_EQ(tui::testing::lines(buf)[0], "hello               ");
//   EXPECT_EQ(buf.at(0, 0).fg, tui::Color::named(tui::NamedColor::Red));

#include <string>
#include <vector>

#include "tui/buffer.hpp"

namespace tui::testing {

template <class Widget>
Buffer render(const Widget& widget, int width, int height) {
  Buffer buf(Rect{0, 0, width, height});
  widget.render(buf.area(), buf);
  return buf;
}

template <class Widget, class State>
Buffer render(const Widget& widget, int width, int height, State& state) {
  Buffer buf(Rect{0, 0, width, height});
  widget.render(buf.area(), buf, state);
  return buf;
}

// Each row's symbols as one string (a wide character once, its continuation cell adds nothing).
inline std::vector<std::string> lines(const Buffer& buf) {
  std::vector<std::string> out;
  for (int y = buf.area().y; y < buf.area().bottom(); ++y) out.push_back(buf.row_text(y));
  return out;
}

}  // namespace tui::testing
