#include "tui/buffer.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "tui/unicode.hpp"

namespace tui {
namespace {

std::size_t utf8_lead_length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xe) return 3;
  return 4;
}

bool is_printable_ascii(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) return false;
  }
  return true;
}

// Graphemes longer than a cell holds, each kept once for the life of the process and named by
// its position. Such clusters are rare (emoji sequences, tag flags); the budget only bounds
// what hostile text full of distinct long clusters could make the store grow to.
class SymbolStore {
 public:
  static constexpr std::size_t kBudgetBytes = 1 << 20;

  static SymbolStore& instance() {
    static SymbolStore store;
    return store;
  }
  // The number of `grapheme`, or nothing once the budget is spent.
  std::optional<std::uint32_t> intern(std::string_view grapheme) {
    std::lock_guard guard(lock_);
    if (auto it = ids_.find(grapheme); it != ids_.end()) return it->second;
    if (bytes_ + grapheme.size() > kBudgetBytes) return std::nullopt;
    bytes_ += grapheme.size();
    const auto id = static_cast<std::uint32_t>(symbols_.size());
    symbols_.push_back(std::make_unique<std::string>(grapheme));
    ids_.emplace(*symbols_.back(), id);
    return id;
  }
  std::string_view get(std::uint32_t id) {
    std::lock_guard guard(lock_);
    return id < symbols_.size() ? std::string_view(*symbols_[id]) : std::string_view(" ");
  }

 private:
  std::mutex lock_;
  std::vector<std::unique_ptr<std::string>> symbols_;  // stable addresses for the views
  std::unordered_map<std::string_view, std::uint32_t> ids_;
  std::size_t bytes_ = 0;
};

}  // namespace

void Cell::set_symbol(std::string_view grapheme) {
  if (grapheme.size() > kMaxSymbolBytes) {
    if (const auto id = SymbolStore::instance().intern(grapheme)) {
      sym.fill(0);
      std::memcpy(sym.data(), &*id, sizeof *id);
      len = kStoredSymbol;
      return;
    }
    // Past the budget: the first character at least keeps the columns right.
    grapheme = grapheme.substr(0, utf8_lead_length(static_cast<unsigned char>(grapheme[0])));
  }
  if (len == kStoredSymbol) {
    sym.fill(0);
  } else if (len > grapheme.size()) {
    std::fill(sym.begin() + grapheme.size(), sym.end(), 0);
  }
  std::memcpy(sym.data(), grapheme.data(), grapheme.size());
  len = static_cast<std::uint8_t>(grapheme.size());
}

std::string_view Cell::stored_symbol() const {
  std::uint32_t id = 0;
  std::memcpy(&id, sym.data(), sizeof id);
  return SymbolStore::instance().get(id);
}

void Cell::set_char(char32_t c) {
  char out[4];
  std::size_t n;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    n = 1;
  } else if (c < 0x800) {
    out[0] = static_cast<char>(0xc0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3f));
    n = 2;
  } else if (c < 0x10000) {
    out[0] = static_cast<char>(0xe0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out[2] = static_cast<char>(0x80 | (c & 0x3f));
    n = 3;
  } else {
    out[0] = static_cast<char>(0xf0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out[3] = static_cast<char>(0x80 | (c & 0x3f));
    n = 4;
  }
  set_symbol(std::string_view(out, n));
}

Buffer::Buffer(Rect area) { resize(area); }

Buffer Buffer::with_lines(std::initializer_list<std::string_view> lines) {
  int width = 0;
  for (auto l : lines) width = std::max(width, display_width(l));
  Buffer b(Rect{0, 0, width, static_cast<int>(lines.size())});
  int y = 0;
  for (auto l : lines) b.set_string(0, y++, l, Style{});
  return b;
}

std::string Buffer::row_text(int y) const {
  std::string out;
  if (y < area_.y || y >= area_.bottom()) return out;
  for (int x = area_.x; x < area_.right(); ++x) out.append(at(x, y).symbol());
  return out;
}

void Buffer::reset() {
  // Doubling copies run at memory speed; a cell-by-cell fill of a 32-byte struct does not.
  if (cells_.empty()) return;
  cells_[0] = Cell{};
  std::size_t done = 1;
  while (done < cells_.size()) {
    const std::size_t n = std::min(done, cells_.size() - done);
    std::memcpy(&cells_[done], &cells_[0], n * sizeof(Cell));
    done += n;
  }
}

void Buffer::resize(Rect area) {
  area_ = Rect{area.x, area.y, std::max(0, area.width), std::max(0, area.height)};
  cells_.assign(static_cast<std::size_t>(area_.area()), Cell{});
}

void Buffer::put_cluster(int x, int y, std::string_view bytes, int width, const Style& style) {
  const std::size_t i = index_of(x, y);
  Cell& c = cells_[i];
  // Overwriting half of a wide character leaves the other half blank, as a terminal does.
  if (c.is_continuation() && x > area_.x) cells_[i - 1].set_symbol(" ");
  if (x + 1 < area_.right() && cells_[i + 1].is_continuation() && width == 1) {
    cells_[i + 1].set_symbol(" ");
  }
  c.set_symbol(bytes);
  c.set_style(style);
  if (width == 2) {
    Cell& right = cells_[i + 1];
    if (x + 2 < area_.right() && cells_[i + 2].is_continuation()) cells_[i + 2].set_symbol(" ");
    right.set_continuation();
    right.set_style(style);
  }
}

int Buffer::set_string(int x, int y, std::string_view text, Style style, int max_width) {
  if (y < area_.y || y >= area_.bottom()) return x;
  const long limit_l = std::min<long>(area_.right(), static_cast<long>(x) + std::max(0, max_width));
  const int limit = static_cast<int>(limit_l);
  if (is_printable_ascii(text)) {
    // One byte, one cell: no grapheme rules to apply.
    const int end = static_cast<int>(std::min<long>(limit, x + static_cast<long>(text.size())));
    for (int cx = std::max(x, area_.x); cx < end; ++cx) {
      Cell& c = cells_[index_of(cx, y)];
      const char ch = text[static_cast<std::size_t>(cx - x)];
      if (c.len == 1) {  // a narrow cell: no wide neighbour to repair
        c.sym[0] = ch;
        c.set_style(style);
      } else {
        put(cx, y, std::string_view(&ch, 1), 1, style);
      }
    }
    return std::max(x, end);
  }
  GraphemeReader reader(text);
  Grapheme g;
  while (x < limit && reader.next(g)) {
    if (g.width == 0) continue;
    if (x + g.width > limit) break;
    if (x >= area_.x) put(x, y, g.bytes, g.width, style);
    x += g.width;
  }
  return x;
}

int Buffer::set_span(int x, int y, const Span& span, int max_width) {
  return set_string(x, y, span.content, span.style, max_width);
}

int Buffer::set_line(int x, int y, const Line& line, int max_width) {
  const int start = x;
  for (const auto& span : line.spans) {
    const int left = max_width == kUnbounded ? kUnbounded : max_width - (x - start);
    if (left <= 0) break;
    x = set_string(x, y, span.content, line.style.patch(span.style), left);
  }
  return x;
}

void Buffer::set_symbol(int x, int y, std::string_view grapheme, Style style) {
  if (!area_.contains(x, y)) return;
  GraphemeReader reader(grapheme);
  Grapheme g;
  if (!reader.next(g) || g.width == 0) return;
  if (g.width == 2 && x + 1 >= area_.right()) return;
  put(x, y, g.bytes, g.width, style);
}

void Buffer::clear(Rect area) {
  const Rect r = area.intersection(area_);
  // A constant in memory: GCC 12 builds a local blank Cell anew for each cell, with byte stores
  // and a wider reload that stalls every time.
  static constexpr Cell blank{};
  for (int y = r.y; y < r.bottom(); ++y) {
    if (r.x > area_.x && at(r.x, y).is_continuation()) at(r.x - 1, y).set_symbol(" ");
    if (r.right() < area_.right() && at(r.right(), y).is_continuation()) {
      at(r.right(), y).set_symbol(" ");
    }
    std::fill_n(&at(r.x, y), r.width, blank);
  }
}

void Buffer::set_style(Rect area, Style style) {
  if (style == Style{}) return;
  const Rect r = area.intersection(area_);
  for (int y = r.y; y < r.bottom(); ++y) {
    Cell* row = &cells_[index_of(r.x, y)];
    for (int i = 0; i < r.width; ++i) row[i].set_style(style);
  }
}

}  // namespace tui
