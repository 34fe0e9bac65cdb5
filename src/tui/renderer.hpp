#pragma once
// Turns frames into terminal output. The renderer keeps the previous frame and writes only the
// cells that changed: cursor moves only where the changed cells are not contiguous (choosing
// the shortest move), SGR codes only where the style changes (choosing the shorter of
// "switch off what went" and "reset and set all"), a frame with no change writes nothing.
// Frames that change many cells are wrapped in synchronized output (DEC mode 2026), so a
// terminal that knows the mode shows them whole; small updates are left as small as they are.
//
// The renderer assumes it is the only writer to the screen between frames; call invalidate()
// when something else may have drawn.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/buffer.hpp"
#include "tui/terminal_caps.hpp"

namespace tui {

// The xterm 256-colour palette entry (16..255) nearest to an RGB colour.
std::uint8_t nearest_palette_index(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The named colour (0..15, in NamedColor order) nearest to an RGB colour, by xterm's defaults.
std::uint8_t nearest_named_index(std::uint8_t r, std::uint8_t g, std::uint8_t b);

struct CellUpdate {
  int x;
  int y;
  const Cell* cell;
};

// Appends to `out` the cells of `next` that differ from `prev`, row by row (continuation cells
// are never listed: their wide character writes them). When the areas differ, every cell
// of `next` is listed.
void diff(const Buffer& prev, const Buffer& next, std::vector<CellUpdate>& out);

// diff() against a blank buffer of the same area.
void diff_blank(const Buffer& next, std::vector<CellUpdate>& out);

class Renderer {
 public:
  // Frames with at least this share of cells changed (in tenths) are synchronized.
  static constexpr int kSyncTenths = 1;
  static constexpr std::size_t kSyncMinCells = 32;

  explicit Renderer(Rect area, ColorMode mode = ColorMode::TrueColor);

  Rect area() const { return current_.area(); }
  ColorMode color_mode() const { return mode_; }

  // Starts a frame: returns the blank buffer to draw into.
  Buffer& begin_frame();
  // Ends the frame: returns the bytes that bring the screen up to date (valid until the next
  // call). The drawn buffer becomes the previous frame.
  std::string_view end_frame();
  template <class Paint>
  std::string_view draw(Paint&& paint) {
    paint(begin_frame());
    return end_frame();
  }

  // The screen changed size: the next frame clears it and draws every cell.
  void resize(Rect area);
  // The screen's content is unknown: the next frame clears it and draws every cell.
  void invalidate();
  // What the terminal shows, as far as the renderer knows.
  const Buffer& previous() const { return previous_; }
  std::size_t last_changed_cells() const { return updates_.size(); }

 private:
  void write_cell(int x, int y, const Cell& cell);
  void write_disputed(int x, int y, std::string_view symbol, int width, int widest);
  void write_forced_cells(int next_y, int next_x);
  void move_to(int x, int y);
  void set_pen(const Cell& cell);
  void append_cup(int x, int y);
  void reserve_working_memory();

  Buffer current_;
  Buffer previous_;
  std::vector<CellUpdate> updates_;
  std::string out_;
  std::string scratch_;
  std::string params_;
  ColorMode mode_;
  bool clear_pending_ = false;
  bool previous_blank_ = true;  // the screen is known to be blank: no need to read previous_
  // The terminal's state as of the last byte written; -1 / false when unknown.
  int cursor_x_ = -1;
  int cursor_y_ = -1;
  bool pen_known_ = true;
  Cell pen_;
  // Cells [forced_next_, forced_end_) of row forced_y_ (none when -1) are written whatever
  // changed: a grapheme before them may have been drawn over them.
  int forced_y_ = -1;
  int forced_next_ = 0;
  int forced_end_ = 0;
};

}  // namespace tui
