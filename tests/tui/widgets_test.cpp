/*
 * Draws widgets into small buffers and compares the result with the expected rows of text, and
 * with the style of single cells where colours or modifiers matter. Cells are addressed as (x, y)
 * from the top left, and a wide character such as 株 takes two columns. Table rendering also
 * updates a state passed to it, which carries the scroll offset from one render to the next.
 */
#include <gtest/gtest.h>

#include "tui/testing.hpp"
#include "tui/widgets/block.hpp"
#include "tui/widgets/canvas.hpp"
#include "tui/widgets/chart.hpp"
#include "tui/widgets/clear.hpp"
#include "tui/widgets/paragraph.hpp"
#include "tui/widgets/table.hpp"

namespace {

using tui::Alignment;
using tui::Block;
using tui::Borders;
using tui::BorderType;
using tui::Color;
using tui::Constraint;
using tui::Line;
using tui::Modifier;
using tui::NamedColor;
using tui::Style;
using tui::testing::lines;
using tui::testing::render;
using Lines = std::vector<std::string>;

TEST(Block, BordersAndTitlesClippedToTheWidth) {
  Block b;
  b.borders(Borders::All)
      .border_type(BorderType::Rounded)
      .border_style(tui::fg(Color::named(NamedColor::Blue)))
      .title(Line(" Watchlist ", tui::fg(Color::named(NamedColor::Cyan)).with(Modifier::Bold)))
      .title_bottom(Line(" esc ").aligned(Alignment::Right));
  // Seven columns lie between the corners: the 11-column title is cut to " Watchl", while " esc "
  // fits and sits against the right corner after two border cells.
  const auto buf = render(b, 9, 3);
  EXPECT_EQ(lines(buf), (Lines{"╭ Watchl╮", "│       │", "╰── esc ╯"}));
  EXPECT_EQ(buf.at(0, 0).fg, Color::named(NamedColor::Blue));
  EXPECT_EQ(buf.at(2, 0).fg, Color::named(NamedColor::Cyan));
  EXPECT_EQ(buf.at(2, 0).modifier, Modifier::Bold);
  EXPECT_EQ(b.inner(tui::Rect{0, 0, 9, 3}), (tui::Rect{1, 1, 7, 1}));

  Block plain;
  plain.borders(Borders::All).title("a long title");
  // Width 4 leaves two columns for the title and width 2 none. In a single cell the corners
  // coincide, and the bottom-right one shows.
  EXPECT_EQ(lines(render(plain, 4, 2)), (Lines{"┌a ┐", "└──┘"}));
  EXPECT_EQ(lines(render(plain, 2, 2)), (Lines{"┌┐", "└┘"}));
  EXPECT_EQ(lines(render(plain, 1, 1)), (Lines{"┘"}));
}

TEST(Paragraph, WrapsAtBlanksKeepingIndentation) {
  // A blank at which a row breaks belongs to neither row, and a word wider than the row is cut: at
  // width 5 "verylongword" gives "veryl", "ongwo" and "rd", after which " b" still fits. Empty
  // text gives one empty row.
  struct Case {
    const char* text;
    int width;
    Lines rows;
  } cases[] = {
      {"hello world foo", 7, {"hello", "world", "foo"}},
      {"  indented text here", 10, {"  indented", "text here"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"a verylongword b", 5, {"a", "veryl", "ongwo", "rd b"}},
      {"株式会社です", 5, {"株式", "会社", "です"}},
      {"", 5, {""}},
      {"two  blanks kept", 16, {"two  blanks kept"}},
      {"a株b c", 1, {"a", "b", "c"}},  // a wide character fits no one-column row
      {"  \u3000x", 1, {" ", " ", "x"}},
  };
  for (const auto& c : cases) {
    Lines got;
    const Line line(c.text);  // the rows view its text
    for (const auto& row : tui::wrap_line(line, c.width)) {
      std::string s;
      for (const auto& g : row) s.append(g.bytes);
      got.push_back(s);
    }
    EXPECT_EQ(got, c.rows) << c.text;
  }
}

TEST(Paragraph, WrappedAndScrolledInsideABlock) {
  tui::Paragraph p(tui::Text{Line("one two three four five six"), Line(""), Line("  end")});
  Block b;
  b.borders(Borders::All);
  // The border leaves 9 columns and 2 rows. Scrolling counts wrapped rows, not source lines, so
  // skipping 2 of the 6 starts at "four five".
  p.block(b).wrap().scroll(2);
  EXPECT_EQ(p.line_count(9), 6);  // "one two", "three", "four five", "six", "", "  end"
  EXPECT_EQ(lines(render(p, 11, 4)),
            (Lines{"┌─────────┐", "│four five│", "│six      │", "└─────────┘"}));
}

TEST(Paragraph, UnwrappedLinesAreClippedAlignedAndScrolledSideways) {
  tui::Paragraph p(tui::Text{Line("left"), Line("right").aligned(Alignment::Right),
                             Line{tui::Span("ab"), tui::Span("株cd", tui::fg(Color::indexed(3)))}});
  EXPECT_EQ(lines(render(p, 6, 3)), (Lines{"left  ", " right", "ab株cd"}));
  // The second argument skips columns, counted from the start of the text and not from its aligned
  // position: "right" becomes "ht" at the left edge. The third line is cut inside 株, whose
  // remaining half is a blank, so "c" lands at x = 1.
  p.scroll(0, 3);
  const auto buf = render(p, 6, 3);
  EXPECT_EQ(lines(buf), (Lines{"t     ", "ht    ", " cd   "}));  // half of 株 hidden
  EXPECT_EQ(buf.at(1, 2).fg, Color::indexed(3));
}

// The columns and the gap between them take 3 + 1 + 4 = 8 cells; a selection adds 2 for the
// symbol.
tui::Table numbered_table(int rows) {
  std::vector<tui::Row> r;
  for (int i = 0; i < rows; ++i) {
    r.push_back(tui::Row{Line("r" + std::to_string(i)),
                         Line(std::to_string(i * 10)).aligned(Alignment::Right)});
  }
  tui::Table t(std::move(r));
  t.header(tui::Row{"Nm", "Val"}.styled(tui::modifier(Modifier::Underlined)))
      .widths({Constraint::Length(3), Constraint::Length(4)})
      .highlight_symbol("▶ ")
      .highlight_style(tui::modifier(Modifier::Reversed));
  return t;
}

TEST(Table, SelectionStaysVisibleWhenScrolling) {
  const auto table = numbered_table(10);
  // One state goes through all the renders, so each selection starts from the offset the previous
  // render left.
  tui::TableState state;
  state.select(5);
  auto buf = render(table, 10, 4, state);  // header + 3 rows
  // Three body rows ending with row 5 start at 5 - 3 + 1 = 3.
  EXPECT_EQ(state.offset, 3u);
  EXPECT_EQ(lines(buf), (Lines{"  Nm  Val ", "  r3    30", "  r4    40", "▶ r5    50"}));
  EXPECT_EQ(buf.at(9, 3).modifier, Modifier::Reversed);
  EXPECT_EQ(buf.at(9, 2).modifier, Modifier::None);
  EXPECT_EQ(buf.at(0, 0).modifier, Modifier::Underlined);

  state.select(1);
  buf = render(table, 10, 4, state);
  // Row 1 lies above the old window, which moves up just far enough to show it first.
  EXPECT_EQ(state.offset, 1u);
  EXPECT_EQ(lines(buf)[1], "▶ r1    10");

  state.select(42);  // past the end: the last row is shown selected
  buf = render(table, 10, 4, state);
  EXPECT_EQ(state.offset, 7u);
  EXPECT_EQ(lines(buf)[3], "▶ r9    90");

  state.select(3);
  buf = render(table, 10, 20, state);  // everything fits: back to the top
  EXPECT_EQ(state.offset, 0u);
}

TEST(Table, WithoutSelectionNoMarkColumnIsReserved) {
  const auto buf = render(numbered_table(2), 9, 3);
  EXPECT_EQ(lines(buf), (Lines{"Nm  Val  ", "r0     0 ", "r1    10 "}));
}

TEST(Table, ColumnWidthsShrinkFromTheRightAndMinTakesTheRest) {
  using C = Constraint;
  // Gaps are taken off first: 30 - 2 = 28, so after 6 and 8 only 14 remain of the 24 asked for.
  EXPECT_EQ(tui::Table::column_widths({C::Length(6), C::Length(8), C::Length(24)}, 30, 1),
            (std::vector<int>{6, 8, 14}));
  EXPECT_EQ(tui::Table::column_widths({C::Length(4), C::Min(20), C::Length(3)}, 40, 1),
            (std::vector<int>{4, 31, 3}));
  EXPECT_EQ(tui::Table::column_widths({C::Length(4), C::Percentage(100)}, 50, 1),
            (std::vector<int>{4, 45}));
  // Only 3 - 1 = 2 columns can be shared, and the last width stops at zero.
  EXPECT_EQ(tui::Table::column_widths({C::Length(4), C::Length(4)}, 3, 1),
            (std::vector<int>{2, 0}));
}

TEST(Canvas, BrailleDotsLinesAndPerCellColour) {
  tui::BrailleGrid g(2, 1);
  g.set_dot(0, 0, Color::named(NamedColor::Red));
  g.set_dot(3, 3, Color::named(NamedColor::Blue));
  EXPECT_EQ(g.bits(0, 0), 0x01);
  EXPECT_EQ(g.bits(1, 0), 0x80);
  // The line adds dots (0,3), (1,2), (2,1) and (3,0) to those already set. A cell has one
  // foreground colour, the last one drawn, so cell 1 turns from blue to green.
  g.draw_line(0, 3, 3, 0, Color::named(NamedColor::Green));
  tui::Buffer buf(tui::Rect{0, 0, 2, 1});
  g.render(buf.area(), buf);
  EXPECT_EQ(buf.at(0, 0).symbol(), "⡡");  // dots (0,0) (0,3) (1,2)
  EXPECT_EQ(buf.at(1, 0).symbol(), "⢊");  // dots (2,1) (3,0) (3,3)
  EXPECT_EQ(buf.at(1, 0).fg, Color::named(NamedColor::Green));

  tui::Canvas canvas;
  canvas.x_bounds(0, 3).y_bounds(0, 3).paint([](tui::CanvasContext& ctx) {
    ctx.draw_line(-10, 1.5, 10, 1.5, Color::named(NamedColor::Yellow));  // clipped at the bounds
  });
  // y = 1.5 lies halfway between dot rows 1 and 2, and the expected glyph has both dots of row 2.
  const auto c = render(canvas, 2, 1);
  EXPECT_EQ(lines(c), (Lines{"⠤⠤"}));
}

TEST(Chart, AxesLabelsDatasetsAndLegend) {
  const std::vector<tui::Point> rising{{0, 0}, {10, 10}};
  const std::vector<tui::Point> flat{{0, 5}, {10, 5}};
  const Style dim = tui::modifier(Modifier::Dim);
  tui::Chart chart({tui::Dataset{"up", rising, tui::fg(Color::named(NamedColor::Green))},
                    tui::Dataset{"", flat, tui::fg(Color::named(NamedColor::Red))}});
  chart.x_axis(tui::Axis{{0, 10}, {"0", "10"}, dim})
      .y_axis(tui::Axis{{0, 10}, {"0", "5", "10"}, dim})
      .legend(false);
  // Labels and axes leave 5 by 4 cells, or 10 by 16 dots. The value 5 falls at 7.5 on dot rows 0
  // to 15 and is drawn on row 8, the top dots of the third text row.
  const auto buf = render(chart, 8, 6);
  EXPECT_EQ(lines(buf),
            (Lines{"10│   ⢀⠎", "  │  ⢠⠊ ", " 5│⠉⡩⠋⠉⠉", " 0│⡰⠁   ", "  └─────", "   0  10"}));
  EXPECT_EQ(buf.at(3, 2).fg, Color::named(NamedColor::Red));
  EXPECT_EQ(buf.at(3, 3).fg, Color::named(NamedColor::Green));
  EXPECT_EQ(buf.at(2, 1).modifier, Modifier::Dim);
  EXPECT_EQ(buf.at(0, 0).modifier, Modifier::Dim);

  chart.legend(true).legend_limits({1, 1}, {1, 1});
  const auto with_legend = render(chart, 10, 6);
  // Each box character takes three bytes in UTF-8, so 12 bytes are the four cells of the legend's
  // top edge.
  EXPECT_EQ(lines(with_legend)[0].substr(lines(with_legend)[0].size() - 12), "┌──┐");
  EXPECT_EQ(with_legend.at(7, 1).symbol(), "u");
  EXPECT_EQ(with_legend.at(7, 1).fg, Color::named(NamedColor::Green));
}

TEST(Clear, BlanksTheAreaOnly) {
  tui::Buffer buf = tui::Buffer::with_lines({"abcd", "efgh"});
  // Colouring the whole buffer first shows that clearing resets the style as well as the text.
  buf.set_style(buf.area(), tui::bg(Color::indexed(1)));
  tui::Clear{}.render(tui::Rect{1, 0, 2, 2}, buf);
  EXPECT_EQ(lines(buf), (Lines{"a  d", "e  h"}));
  EXPECT_EQ(buf.at(1, 0).bg, Color::reset());
  EXPECT_EQ(buf.at(3, 0).bg, Color::indexed(1));
}

}  // namespace
