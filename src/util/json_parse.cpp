// The JSON parser behind util::json::parse: one pass over the text, straight into the Tree, with
// no intermediate tokens or strings. It accepts exactly RFC 8259 text (plus a leading UTF-8 byte
// order mark): strings must be well-formed UTF-8 without raw control characters, surrogate
// escapes must pair up, and a number too large for a double is refused rather than read as
// infinity. Errors name the line and column, never the offending text, which may be of any size.
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "util/json_read.hpp"
#include "util/json_scan.hpp"
#include "util/json_tree.hpp"

namespace util::json {

namespace {

using detail::Node;
using detail::Tree;
using Kind = Value::Kind;

class Parser {
 public:
  explicit Parser(std::string_view text)
      : begin_(text.data()),
        end_(text.data() + text.size()),
        tree_(detail::take_tree(text.size(), std::min(text.size() / 2 + 2, MAX_VALUES))),
        nodes_(tree_->nodes),
        capacity_(tree_->node_capacity),
        text_(tree_->text),
        text_end_(tree_->text) {}
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  // After a failure the storage serves the next parse.
  ~Parser() {
    if (tree_) detail::give_back(std::move(tree_));
  }

  Result<Document> run() {
    if (!document()) return fail(std::move(error_));
    tree_->node_count = count_;
    return Document(std::move(tree_));
  }

 private:
  // Storage for the most values the document can hold: no more than its bytes, nor than the
  // limit and the one node past it that a value over the limit is read into before it is refused.
  void grow() {
    const std::size_t text_used = static_cast<std::size_t>(text_end_ - text_);
    tree_->node_count = count_;
    tree_->grow(std::min(tree_->text_size, MAX_VALUES + 1), text_used);
    nodes_ = tree_->nodes;
    capacity_ = tree_->node_capacity;
    text_ = tree_->text;
    text_end_ = text_ + text_used;
  }

  // The grammar as a loop over an explicit stack of open containers, so that the depth limit,
  // not the machine stack, bounds nesting. The cursor is a local, passed to the steps by
  // reference: as a member it would be reloaded after every string, since the text written
  // through a `char*` may, for all the compiler knows, overwrite any member.
  bool document() {
    const char* p = skip_byte_order_mark(begin_);
  value:
    if (p == end_) return syntax(p, "unexpected end of input; expected a value");
    switch (*p) {
      case ' ':
      case '\n':
      case '\r':
      case '\t':
        p = skip_space(p);
        goto value;
      case '{':
        if (!open(Kind::Object)) return false;
        ++p;
        if (next_is(p, '}')) {
          ++p;
          close();
          goto after_value;
        }
        goto member_name;
      case '[':
        if (!open(Kind::Array)) return false;
        ++p;
        if (next_is(p, ']')) {
          ++p;
          close();
          goto after_value;
        }
        goto value;
      case '"':
        if (!string_value(p)) return false;
        break;
      case 't':
        if (!literal(p, "true", Kind::Boolean, true)) return false;
        break;
      case 'f':
        if (!literal(p, "false", Kind::Boolean, false)) return false;
        break;
      case 'n':
        if (!literal(p, "null", Kind::Null, false)) return false;
        break;
      default:
        if (!number(p)) return false;
        break;
    }
  after_value:
    if (depth_ == 0) {
      p = skip_space(p);
      if (p != end_) return syntax(p, "unexpected character; expected end of input");
      return true;
    }
    if (next_is(p, ',')) {
      ++p;
      if (open_kind_[depth_ - 1] == Kind::Array) goto value;
      goto member_name;
    }
    if (p == end_) return syntax(p, "unexpected end of input; expected ',' or a closing bracket");
    if (*p == (open_kind_[depth_ - 1] == Kind::Array ? ']' : '}')) {
      ++p;
      close();
      goto after_value;
    }
    return syntax(
        p, open_kind_[depth_ - 1] == Kind::Array ? "expected ',' or ']'" : "expected ',' or '}'");
  member_name:
    if (!next_is(p, '"')) return syntax(p, "expected a member name");
    ++children_[depth_ - 1];
    if (!string_node(p)) return false;
    if (!next_is(p, ':')) return syntax(p, "expected ':'");
    ++p;
    goto value;
  }

  // The node of the value about to be read, which the readers fill in place: a node built
  // apart and then copied in costs more than reading a short value. It becomes part of the
  // document when `add` or `push` counts it. (A value has a byte of its own, so a document
  // always has room for one more node than it has read values.)
  Node& slot() {
    if (count_ == capacity_) grow();
    Node& node = nodes_[count_];
    node = Node{};
    return node;
  }

  // A value in an array counts as an element; in an object, its name was counted already.
  bool add() {
    if (depth_ != 0 && open_kind_[depth_ - 1] == Kind::Array) ++children_[depth_ - 1];
    return push();
  }

  // Counts the node in `slot`.
  bool push() {
    if (count_ >= MAX_VALUES) return refuse(fmt::format("more than {} values", MAX_VALUES));
    nodes_[count_].next = count_ + 1;
    ++count_;
    return true;
  }

  bool open(Kind kind) {
    if (depth_ >= MAX_DEPTH) return refuse(fmt::format("nested deeper than {} levels", MAX_DEPTH));
    slot().kind = kind;
    if (!add()) return false;
    open_[depth_] = count_ - 1;
    open_kind_[depth_] = kind;
    children_[depth_] = 0;
    ++depth_;
    return true;
  }

  void close() {
    --depth_;
    Node& node = nodes_[open_[depth_]];
    node.next = count_;
    node.data.count = children_[depth_];
  }

  bool literal(const char*& p, std::string_view word, Kind kind, bool value) {
    if (static_cast<std::size_t>(end_ - p) < word.size() ||
        std::memcmp(p, word.data(), word.size()) != 0) {
      return syntax(p, "invalid literal");
    }
    p += word.size();
    Node& node = slot();
    node.kind = kind;
    node.data.boolean = value;
    return add();
  }

  bool string_value(const char*& p) {
    if (depth_ != 0 && open_kind_[depth_ - 1] == Kind::Array) ++children_[depth_ - 1];
    return string_node(p);
  }

  // Reads the string at `p` (on its opening quote) into the text store and pushes its node.
  bool string_node(const char*& p) {
    Node& node = slot();
    char* out = text_end_;
    const detail::Scanned scanned = detail::scan_string(p + 1, end_, out);
    p = scanned.at;
    if (scanned.problem) return syntax(p, scanned.problem);
    node.kind = Kind::String;
    node.data.text = {static_cast<std::uint32_t>(text_end_ - text_),
                      static_cast<std::uint32_t>(out - text_end_)};
    text_end_ = out;
    return push();
  }

  bool number(const char*& p) {
    const detail::Scanned scanned = detail::scan_number(p, end_, slot());
    p = scanned.at;
    if (scanned.problem) return syntax(p, scanned.problem);
    return add();
  }

  // Whether the next token, at `p` once past any space, starts with `c`. Compact text has no
  // space between tokens, so the token is looked at first.
  bool next_is(const char*& p, char c) const {
    if (p != end_ && *p == c) return true;
    p = skip_space(p);
    return p != end_ && *p == c;
  }

  const char* skip_space(const char* p) const {
    while (p != end_ && static_cast<unsigned char>(*p) <= ' ' &&
           (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) {
      ++p;
    }
    return p;
  }

  const char* skip_byte_order_mark(const char* p) const {
    if (end_ - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) return p + 3;
    return p;
  }

  // "parse error at line 2, column 7: ..."; the column counts bytes from 1, and the end of the
  // text is the column after its last byte.
  bool syntax(const char* at, std::string_view what) {
    std::size_t line = 1;
    const char* line_start = begin_;
    for (const char* c = begin_; c < at; ++c) {
      if (*c == '\n') {
        ++line;
        line_start = c + 1;
      }
    }
    return refuse(
        fmt::format("parse error at line {}, column {}: {}", line, at - line_start + 1, what));
  }

  bool refuse(std::string message) {
    error_ = std::move(message);
    return false;
  }

  const char* begin_;
  const char* end_;
  std::unique_ptr<Tree> tree_;
  // The tree's storage, copied out of it: the hot loop reads these for every value.
  Node* nodes_;
  std::size_t capacity_;
  std::uint32_t count_ = 0;
  char* text_;
  char* text_end_;
  // The containers not closed yet, innermost last: their node, kind and children so far.
  std::array<std::uint32_t, MAX_DEPTH> open_;
  std::array<Kind, MAX_DEPTH> open_kind_;
  std::array<std::uint32_t, MAX_DEPTH> children_;
  std::size_t depth_ = 0;
  std::string error_;
};

}  // namespace

Result<Document> parse(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    return fail("reply too large to parse");
  }
  return Parser(text).run();
}

}  // namespace util::json
