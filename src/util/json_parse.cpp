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
        p_(text.data()),
        end_(text.data() + text.size()),
        tree_(detail::take_tree(text.size(), std::min(text.size() / 2 + 2, MAX_VALUES))),
        nodes_(tree_->nodes),
        text_end_(tree_->text) {}
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  // After a failure the storage serves the next parse.
  ~Parser() { detail::give_back(std::move(tree_)); }

  Result<Document> run() {
    if (!document()) return fail(std::move(error_));
    tree_->node_count = count_;
    return Document(std::move(tree_));
  }

 private:
  // Storage for the most values the document can hold: no more than its bytes, nor than the
  // limit and the one node past it that a value over the limit is read into before it is refused.
  void grow() {
    const std::size_t text_used = static_cast<std::size_t>(text_end_ - tree_->text);
    tree_->node_count = count_;
    tree_->grow(std::min(tree_->text_size, MAX_VALUES + 1), text_used);
    nodes_ = tree_->nodes;
    text_end_ = tree_->text + text_used;
  }

  // The grammar as a loop over an explicit stack of open containers, so that the depth limit,
  // not the machine stack, bounds nesting.
  bool document() {
    skip_byte_order_mark();
    skip_space();
  value:
    if (p_ == end_) return syntax("unexpected end of input; expected a value");
    switch (*p_) {
      case '{':
        if (!open(Kind::Object)) return false;
        skip_space();
        if (p_ != end_ && *p_ == '}') {
          ++p_;
          close();
          goto after_value;
        }
        goto member_name;
      case '[':
        if (!open(Kind::Array)) return false;
        skip_space();
        if (p_ != end_ && *p_ == ']') {
          ++p_;
          close();
          goto after_value;
        }
        goto value;
      case '"':
        if (!string_value()) return false;
        break;
      case 't':
        if (!literal("true", Kind::Boolean, true)) return false;
        break;
      case 'f':
        if (!literal("false", Kind::Boolean, false)) return false;
        break;
      case 'n':
        if (!literal("null", Kind::Null, false)) return false;
        break;
      default:
        if (!number()) return false;
        break;
    }
  after_value:
    if (depth_ == 0) {
      skip_space();
      if (p_ != end_) return syntax("unexpected character; expected end of input");
      return true;
    }
    skip_space();
    if (p_ == end_) return syntax("unexpected end of input; expected ',' or a closing bracket");
    if (*p_ == ',') {
      ++p_;
      skip_space();
      if (open_kind_[depth_ - 1] == Kind::Array) goto value;
      goto member_name;
    }
    if (*p_ == (open_kind_[depth_ - 1] == Kind::Array ? ']' : '}')) {
      ++p_;
      close();
      goto after_value;
    }
    return syntax(open_kind_[depth_ - 1] == Kind::Array ? "expected ',' or ']'"
                                                        : "expected ',' or '}'");
  member_name:
    if (p_ == end_ || *p_ != '"') return syntax("expected a member name");
    ++children_[depth_ - 1];
    if (!string_node()) return false;
    skip_space();
    if (p_ == end_ || *p_ != ':') return syntax("expected ':'");
    ++p_;
    skip_space();
    goto value;
  }

  // The node of the value about to be read, which the readers fill in place: a node built
  // apart and then copied in costs more than reading a short value. It becomes part of the
  // document when `add` or `push` counts it. (A value has a byte of its own, so a document
  // always has room for one more node than it has read values.)
  Node& slot() {
    if (count_ == tree_->node_capacity) grow();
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
    ++p_;
    return true;
  }

  void close() {
    --depth_;
    Node& node = nodes_[open_[depth_]];
    node.next = count_;
    node.data.count = children_[depth_];
  }

  bool literal(std::string_view word, Kind kind, bool value) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::memcmp(p_, word.data(), word.size()) != 0) {
      return syntax("invalid literal");
    }
    p_ += word.size();
    Node& node = slot();
    node.kind = kind;
    node.data.boolean = value;
    return add();
  }

  bool string_value() {
    if (depth_ != 0 && open_kind_[depth_ - 1] == Kind::Array) ++children_[depth_ - 1];
    return string_node();
  }

  // Reads the string at p_ (on its opening quote) into the text store and pushes its node.
  bool string_node() {
    ++p_;
    Node& node = slot();
    char* out = text_end_;
    const detail::Scanned scanned = detail::scan_string(p_, end_, out);
    if (scanned.problem) {
      p_ = scanned.at;
      return syntax(scanned.problem);
    }
    p_ = scanned.at;
    node.kind = Kind::String;
    node.data.text = {static_cast<std::uint32_t>(text_end_ - tree_->text),
                      static_cast<std::uint32_t>(out - text_end_)};
    text_end_ = out;
    return push();
  }

  bool number() {
    const detail::Scanned scanned = detail::scan_number(p_, end_, slot());
    p_ = scanned.at;
    if (scanned.problem) return syntax(scanned.problem);
    return add();
  }

  // Compact text has no space between tokens: one comparison tells.
  void skip_space() {
    while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' &&
           (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
      ++p_;
    }
  }

  void skip_byte_order_mark() {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
  }

  // "parse error at line 2, column 7: ..."; the column counts bytes from 1, and the end of the
  // text is the column after its last byte.
  bool syntax(std::string_view what) {
    std::size_t line = 1;
    const char* line_start = begin_;
    for (const char* c = begin_; c < p_; ++c) {
      if (*c == '\n') {
        ++line;
        line_start = c + 1;
      }
    }
    return refuse(
        fmt::format("parse error at line {}, column {}: {}", line, p_ - line_start + 1, what));
  }

  bool refuse(std::string message) {
    error_ = std::move(message);
    return false;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::unique_ptr<Tree> tree_;
  Node* nodes_;
  std::uint32_t count_ = 0;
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
