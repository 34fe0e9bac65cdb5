#include "tui/renderer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tui/unicode.hpp"

namespace tui {
namespace {

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

int digits(unsigned v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

void append_uint(std::string& out, unsigned v) {
  char buf[10];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out.push_back(buf[--n]);
}

void append_param(std::string& out, unsigned v) {
  if (!out.empty()) out.push_back(';');
  append_uint(out, v);
}

// "ESC[nX", with n left out when it is 1.
void append_csi(std::string& out, int n, char final) {
  out.append("\x1b[");
  if (n != 1) append_uint(out, static_cast<unsigned>(n));
  out.push_back(final);
}
int csi_len(int n) { return 3 + (n == 1 ? 0 : digits(static_cast<unsigned>(n))); }

struct ModifierCode {
  Modifier modifier;
  unsigned on;
};
constexpr ModifierCode kModifierCodes[] = {
    {Modifier::Bold, 1},       {Modifier::Dim, 2},       {Modifier::Italic, 3},
    {Modifier::Underlined, 4}, {Modifier::SlowBlink, 5}, {Modifier::RapidBlink, 6},
    {Modifier::Reversed, 7},   {Modifier::Hidden, 8},    {Modifier::CrossedOut, 9},
};

// The SGR "off" codes, with the modifiers each one switches off.
struct OffCode {
  Modifier modifiers;
  unsigned off;
};
constexpr OffCode kOffCodes[] = {
    {Modifier::Bold | Modifier::Dim, 22},
    {Modifier::Italic, 23},
    {Modifier::Underlined, 24},
    {Modifier::SlowBlink | Modifier::RapidBlink, 25},
    {Modifier::Reversed, 27},
    {Modifier::Hidden, 28},
    {Modifier::CrossedOut, 29},
};

void append_modifiers(std::string& out, Modifier m) {
  if (m == Modifier::None) return;
  for (const auto& code : kModifierCodes) {
    if ((m & code.modifier) != Modifier::None) append_param(out, code.on);
  }
}

void append_named(std::string& out, bool foreground, unsigned index) {
  const unsigned i = index & 15;
  const unsigned base = i < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100);
  append_param(out, base + (i & 7));
}

// The RGB value xterm shows for a 256-palette entry of 16 or more (the cube and the grays).
void palette_rgb(unsigned index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  static constexpr std::uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    r = g = b = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return;
  }
  const unsigned cube = index - 16;
  r = kLevels[cube / 36];
  g = kLevels[(cube / 6) % 6];
  b = kLevels[cube % 6];
}

// What a sixteen-colour terminal gets for a palette entry or an RGB colour: the nearest named one.
Color nearest_named(const Color& c) {
  std::uint8_t r = c.r, g = c.g, b = c.b;
  if (c.kind == Color::Kind::Indexed) {
    if (c.index < 16) return Color{Color::Kind::Named, c.index, 0, 0, 0};
    palette_rgb(c.index, r, g, b);
  }
  return Color{Color::Kind::Named, nearest_named_index(r, g, b), 0, 0, 0};
}

void append_color_params(std::string& out, bool foreground, const Color& c, ColorMode mode) {
  if (mode == ColorMode::Palette16 &&
      (c.kind == Color::Kind::Indexed || c.kind == Color::Kind::Rgb)) {
    append_color_params(out, foreground, nearest_named(c), mode);
    return;
  }
  switch (c.kind) {
    case Color::Kind::Reset:
      append_param(out, foreground ? 39 : 49);
      return;
    case Color::Kind::Named:
      append_named(out, foreground, c.index);
      return;
    case Color::Kind::Indexed:
      append_param(out, foreground ? 38 : 48);
      append_param(out, 5);
      append_param(out, c.index);
      return;
    case Color::Kind::Rgb:
      append_param(out, foreground ? 38 : 48);
      if (mode == ColorMode::TrueColor) {
        append_param(out, 2);
        append_param(out, c.r);
        append_param(out, c.g);
        append_param(out, c.b);
      } else {
        append_param(out, 5);
        append_param(out, nearest_palette_index(c.r, c.g, c.b));
      }
      return;
  }
}

bool same_pen(const Cell& a, const Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.modifier == b.modifier;
}

}  // namespace

std::uint8_t nearest_named_index(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  static constexpr std::uint8_t kNamed[16][3] = {
      {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},  {0, 0, 238}, {205, 0, 205},
      {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
      {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  int best = 0, best_dist = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const int dr = kNamed[i][0] - r, dg = kNamed[i][1] - g, db = kNamed[i][2] - b;
    const int dist = dr * dr + dg * dg + db * db;
    if (dist < best_dist) {
      best = i;
      best_dist = dist;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::uint8_t nearest_palette_index(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  auto nearest_level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    }
    return best;
  };
  auto dist = [&](int rr, int gg, int bb) {
    return (rr - r) * (rr - r) + (gg - g) * (gg - g) + (bb - b) * (bb - b);
  };
  int ri = nearest_level(r), gi = nearest_level(g), bi = nearest_level(b);
  int cube_dist = dist(kLevels[ri], kLevels[gi], kLevels[bi]);
  int avg = (r + g + b) / 3;
  int gray = std::clamp((avg - 8 + 5) / 10, 0, 23);
  int gray_value = 8 + 10 * gray;
  int gray_dist = dist(gray_value, gray_value, gray_value);
  if (gray_dist < cube_dist) return static_cast<std::uint8_t>(232 + gray);
  return static_cast<std::uint8_t>(16 + 36 * ri + 6 * gi + bi);
}

void diff(const Buffer& prev, const Buffer& next, std::vector<CellUpdate>& out) {
  const Rect a = next.area();
  const Cell* n = next.cells().data();
  const auto w = static_cast<std::size_t>(a.width);
  if (prev.area() != a) {
    for (int y = 0; y < a.height; ++y) {
      for (std::size_t i = 0; i < w; ++i, ++n) {
        if (!n->is_continuation()) out.push_back({a.x + static_cast<int>(i), a.y + y, n});
      }
    }
    return;
  }
  const Cell* p = prev.cells().data();
  for (int y = 0; y < a.height; ++y, p += w, n += w) {
    if (std::memcmp(p, n, w * sizeof(Cell)) == 0) continue;
    for (std::size_t i = 0; i < w; ++i) {
      if (!(p[i] == n[i]) && !n[i].is_continuation()) {
        out.push_back({a.x + static_cast<int>(i), a.y + y, &n[i]});
      }
    }
  }
}

// Like diff() against an all-blank buffer, without reading one.
void diff_blank(const Buffer& next, std::vector<CellUpdate>& out) {
  const Rect a = next.area();
  const Cell blank{};
  const Cell* n = next.cells().data();
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x, ++n) {
      if (!(*n == blank) && !n->is_continuation()) out.push_back({a.x + x, a.y + y, n});
    }
  }
}

Renderer::Renderer(Rect area, ColorMode mode) : current_(area), previous_(area), mode_(mode) {
  reserve_working_memory();
}

// Sized for a full redraw and touched once, so that no frame pays for growing or first use.
void Renderer::reserve_working_memory() {
  const auto cells = static_cast<std::size_t>(current_.area().area());
  updates_.resize(cells);
  updates_.clear();
  out_.resize(cells * 8);
  out_.clear();
}

Buffer& Renderer::begin_frame() {
  current_.reset();
  return current_;
}

void Renderer::resize(Rect area) {
  current_.resize(area);
  previous_.resize(area);
  reserve_working_memory();
  invalidate();
}

void Renderer::invalidate() {
  previous_.reset();
  previous_blank_ = true;
  clear_pending_ = true;
  // Whoever drew meanwhile (a shell while suspended, a stray write) moved the cursor too.
  cursor_x_ = cursor_y_ = -1;
}

std::string_view Renderer::end_frame() {
  out_.clear();
  updates_.clear();
  if (previous_blank_) {
    diff_blank(current_, updates_);
  } else {
    diff(previous_, current_, updates_);
  }
  previous_blank_ = false;
  const bool clear = clear_pending_;
  clear_pending_ = false;
  if (updates_.empty() && !clear) {
    std::swap(previous_, current_);
    return {};
  }
  const std::size_t cells = static_cast<std::size_t>(current_.area().area());
  const bool sync =
      clear || (updates_.size() >= kSyncMinCells && updates_.size() * 10 >= cells * kSyncTenths);
  if (sync) out_.append(kSyncBegin);
  if (clear) {
    out_.append(kClear);
    pen_ = Cell{};
    pen_known_ = true;
  }
  for (const auto& u : updates_) {
    write_forced_cells(u.y, u.x);
    write_cell(u.x, u.y, *u.cell);
  }
  write_forced_cells(-1, 0);
  if (sync) out_.append(kSyncEnd);
  std::swap(previous_, current_);
  return out_;
}

void Renderer::write_cell(int x, int y, const Cell& cell) {
  const int right = current_.area().right();
  move_to(x, y);
  set_pen(cell);
  const std::string_view symbol = cell.symbol();
  const int width = x + 1 < right && (&cell)[1].is_continuation() ? 2 : 1;
  if (y == forced_y_) forced_next_ = std::max(forced_next_, x + width);
  if (may_be_disputed(symbol)) {
    if (const int widest = disputed_width(symbol, width)) {
      write_disputed(x, y, symbol, width, widest);
      return;
    }
  }
  out_.append(symbol);
  cursor_x_ += width;
  // At the right edge the terminal's cursor position is no longer certain (pending wrap).
  if (cursor_x_ >= right) cursor_x_ = cursor_y_ = -1;
}

// Terminals disagree on how wide such a grapheme is. Its cells are blanked first, so that a
// terminal drawing it narrower shows blanks after it; the cursor is placed anew after it, so
// that nothing after it moves; and the cells a terminal drawing it wider may have covered are
// written again, changed or not.
void Renderer::write_disputed(int x, int y, std::string_view symbol, int width, int widest) {
  out_.append(static_cast<std::size_t>(width), ' ');
  append_cup(x, y);
  out_.append(symbol);
  cursor_x_ = cursor_y_ = -1;
  if (widest <= width) return;
  if (forced_y_ != y) {
    forced_y_ = y;
    forced_next_ = x + width;
    forced_end_ = 0;
  }
  forced_end_ = std::max(forced_end_, std::min(x + widest, current_.area().right()));
}

// Writes the cells that a disputed grapheme may have covered, up to the next changed cell at
// (next_x, next_y) (a row of -1: to the end of the frame).
void Renderer::write_forced_cells(int next_y, int next_x) {
  if (forced_y_ < 0) return;
  // The end is read anew each time: a disputed grapheme among these cells pushes it further.
  const auto end = [&] {
    return next_y == forced_y_ ? std::min(next_x, forced_end_) : forced_end_;
  };
  while (forced_next_ < end()) {
    const int x = forced_next_;
    const Cell& cell = current_.at(x, forced_y_);
    if (cell.is_continuation()) {
      ++forced_next_;
      continue;
    }
    write_cell(x, forced_y_, cell);  // moves forced_next_ past the cell
  }
  if (next_y != forced_y_ || forced_next_ >= forced_end_) forced_y_ = -1;
}

void Renderer::move_to(int x, int y) {
  const int cx = cursor_x_, cy = cursor_y_;
  if (cx == x && cy == y) return;
  // Absolute: ESC[row;colH, the column left out when it is the first.
  const int cup = 3 + digits(static_cast<unsigned>(y + 1)) +
                  (x > 0 ? 1 + digits(static_cast<unsigned>(x + 1)) : 0);
  cursor_x_ = x;
  cursor_y_ = y;
  if (cx < 0) {
    append_cup(x, y);
    return;
  }
  // Relative: a vertical part (line feeds or CUU/CUD), then a horizontal one from the current
  // column (CUF/CUB, or rewriting a short gap of unchanged cells in the current pen) or from
  // the first column (CR, then CUF).
  const int dy = y - cy;
  const int vertical = dy == 0  ? 0
                       : dy > 0 ? std::min(dy <= 4 ? dy : 1 << 20, csi_len(dy))
                                : csi_len(-dy);
  int gap_rewrite = 1 << 20;
  const int dx = x - cx;
  if (dy == 0 && dx > 0 && dx <= 4 && pen_known_) {
    const Cell* row = &current_.at(cx, y);
    bool ok = true;
    for (int i = 0; i < dx && ok; ++i) ok = row[i].len == 1 && same_pen(row[i], pen_);
    if (ok) gap_rewrite = dx;
  }
  const int from_here = dx == 0 ? 0 : std::min(csi_len(dx > 0 ? dx : -dx), gap_rewrite);
  const int from_start = 1 + (x == 0 ? 0 : csi_len(x));
  const int relative = vertical + std::min(from_here, from_start);
  if (cup <= relative) {
    append_cup(x, y);
    return;
  }
  if (dy > 0 && dy <= 4 && dy <= csi_len(dy)) {
    out_.append(static_cast<std::size_t>(dy), '\n');
  } else if (dy > 0) {
    append_csi(out_, dy, 'B');
  } else if (dy < 0) {
    append_csi(out_, -dy, 'A');
  }
  if (from_here <= from_start) {
    if (dx != 0 && from_here == gap_rewrite) {
      const Cell* row = &current_.at(cx, y);
      for (int i = 0; i < dx; ++i) out_.push_back(row[i].sym[0]);
    } else if (dx > 0) {
      append_csi(out_, dx, 'C');
    } else if (dx < 0) {
      append_csi(out_, -dx, 'D');
    }
  } else {
    out_.push_back('\r');
    if (x > 0) append_csi(out_, x, 'C');
  }
}

void Renderer::append_cup(int x, int y) {
  out_.append("\x1b[");
  append_uint(out_, static_cast<unsigned>(y + 1));
  if (x > 0) {
    out_.push_back(';');
    append_uint(out_, static_cast<unsigned>(x + 1));
  }
  out_.push_back('H');
}

void Renderer::set_pen(const Cell& c) {
  if (mode_ == ColorMode::NoColor &&
      (c.fg.kind != Color::Kind::Reset || c.bg.kind != Color::Kind::Reset)) {
    Cell plain;
    plain.modifier = c.modifier;
    set_pen(plain);
    return;
  }
  if (pen_known_ && same_pen(pen_, c)) return;
  const Modifier removed = pen_known_ ? pen_.modifier & ~c.modifier : Modifier::None;
  const bool to_default_color =
      pen_known_ && ((c.fg.kind == Color::Kind::Reset && !(pen_.fg == c.fg)) ||
                     (c.bg.kind == Color::Kind::Reset && !(pen_.bg == c.bg)));
  std::string& params = params_;
  params.clear();
  if (pen_known_) {
    // Switch off what went, switch on what came, then the colours that changed.
    Modifier added = c.modifier & ~pen_.modifier;
    if (removed != Modifier::None) {
      for (const auto& off : kOffCodes) {
        if ((removed & off.modifiers) == Modifier::None) continue;
        append_param(params, off.off);
        added |= c.modifier & off.modifiers;  // one off code may take a wanted modifier along
      }
    }
    append_modifiers(params, added);
    if (!(pen_.fg == c.fg)) append_color_params(params, true, c.fg, mode_);
    if (!(pen_.bg == c.bg)) append_color_params(params, false, c.bg, mode_);
  }
  // Resetting first can only be shorter when something must be switched off.
  if (!pen_known_ || removed != Modifier::None || to_default_color) {
    std::string& reset = scratch_;
    reset.clear();
    append_modifiers(reset, c.modifier);
    if (c.fg.kind != Color::Kind::Reset) append_color_params(reset, true, c.fg, mode_);
    if (c.bg.kind != Color::Kind::Reset) append_color_params(reset, false, c.bg, mode_);
    const std::size_t reset_len = reset.size() + (reset.empty() ? 0 : 2);  // "0;"
    if (!pen_known_ || reset_len < params.size()) {
      params.clear();
      params.append(reset.empty() ? "" : "0;");
      params.append(reset);
    }
  }
  out_.append("\x1b[");
  out_.append(params);
  out_.push_back('m');
  pen_ = c;
  pen_known_ = true;
}

}  // namespace tui
