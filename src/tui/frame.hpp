#pragma once
// What a draw callback gets: the frame's buffer and area, and helpers to render widgets.
//
//   terminal.draw([&](tui::Frame& f) { f.render(paragraph, f.area()); });

#include "tui/buffer.hpp"

namespace tui {

class Frame {
 public:
  explicit Frame(Buffer& buf) : buf_(buf) {}
  Rect area() const { return buf_.area(); }
  Buffer& buffer() { return buf_; }

  template <class Widget>
  void render(const Widget& w, Rect area) {
    w.render(area, buf_);
  }
  template <class Widget, class State>
  void render(const Widget& w, Rect area, State& state) {
    w.render(area, buf_, state);
  }

 private:
  Buffer& buf_;
};

}  // namespace tui
