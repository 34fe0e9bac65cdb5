#pragma once
// Styled text: a Span is a run of text in one style, a Line a row of spans, a Text a list of
// lines. Widths are display widths in cells (wide characters count two).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/style.hpp"

namespace tui {

enum class Alignment : std::uint8_t { Left, Center, Right };

struct Span {
  std::string content;
  Style style;

  Span() = default;
  Span(std::string text, Style s = {}) : content(std::move(text)), style(s) {}  // NOLINT
  Span(const char* text, Style s = {}) : content(text), style(s) {}             // NOLINT
  Span(std::string_view text, Style s = {}) : content(text), style(s) {}        // NOLINT

  int width() const;
  bool operator==(const Span&) const = default;
};

struct Line {
  std::vector<Span> spans;
  Style style;                         // under every span of the line
  std::optional<Alignment> alignment;  // unset: the widget's alignment

  Line() = default;
  Line(std::string text, Style s = {}) { spans.emplace_back(std::move(text), s); }  // NOLINT
  Line(const char* text, Style s = {}) { spans.emplace_back(text, s); }             // NOLINT
  Line(std::string_view text, Style s = {}) { spans.emplace_back(text, s); }        // NOLINT
  Line(Span span) { spans.push_back(std::move(span)); }                             // NOLINT
  Line(std::vector<Span> s) : spans(std::move(s)) {}                                // NOLINT
  Line(std::initializer_list<Span> s) : spans(s) {}

  Line&& aligned(Alignment a) && {
    alignment = a;
    return std::move(*this);
  }
  Line&& styled(Style s) && {
    style = s;
    return std::move(*this);
  }
  int width() const;
  bool operator==(const Line&) const = default;
};

struct Text {
  std::vector<Line> lines;

  Text() = default;
  Text(std::vector<Line> l) : lines(std::move(l)) {}  // NOLINT
  Text(std::initializer_list<Line> l) : lines(l) {}
  Text(Line line) { lines.push_back(std::move(line)); }  // NOLINT
  // One line per '\n'-separated piece of `raw`, all in `style`.
  static Text from_string(std::string_view raw, Style style = {});

  int height() const { return static_cast<int>(lines.size()); }
  int width() const;  // of the widest line
};

}  // namespace tui
