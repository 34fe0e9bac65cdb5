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

// Reads a text that is followed by a NUL byte, as every std::string is. No JSON token contains
// a NUL, so every loop over the text stops at that byte without testing for the end at each
// step, and only where it stops does the parser ask whether it stands at the end.
class Parser {
 public:
  explicit Parser(std::string_view terminated_text)
      : begin_(terminated_text.data()),
        end_(terminated_text.data() + terminated_text.size()),
        tree_(detail::take_tree(terminated_text.size(),
                                std::min(terminated_text.size() / 2 + 2, MAX_VALUES))) {}
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  // After a failure the storage serves the next parse.
  ~Parser() {
    if (tree_) detail::give_back(std::move(tree_));
  }

  Result<Document> run() {
    Output out{tree_->nodes, tree_->node_capacity, 0, tree_->text, tree_->text};
    if (!document(out)) return fail(std::move(error_));
    tree_->node_count = out.count;
    return Document(std::move(tree_));
  }

 private:
  // Where the values go: the tree's storage and how much of it is filled. The parser keeps it
  // in a local, not in members, as it does the cursor: text written through a `char*` may, for
  // all the compiler knows, overwrite any member, which would then be reloaded after every
  // string.
  struct Output {
    Node* nodes;
    std::size_t capacity;
    std::uint32_t count;
    char* text;
    char* text_end;
  };

  // Storage for the most values the document can hold: no more than its bytes, nor than the
  // limit and the one node past it that a value over the limit is read into before it is refused.
  // Takes and returns the output by value, so that it stays out of memory in the parser's loop.
  Output grown(Output out) {
    const std::size_t text_used = static_cast<std::size_t>(out.text_end - out.text);
    tree_->node_count = out.count;
    tree_->grow(std::min(tree_->text_size, MAX_VALUES + 1), text_used);
    return Output{tree_->nodes, tree_->node_capacity, out.count, tree_->text,
                  tree_->text + text_used};
  }

  // The grammar as a loop over an explicit stack of open containers, so that the depth limit,
  // not the machine stack, bounds nesting. The cursor is a local, passed to the steps by
  // reference, like the output (see Output). An array counts an element where its grammar
  // expects one, an object a member at its name.
  bool document(Output& result) {
    Output out = result;
    const char* p = skip_byte_order_mark(begin_);
  value:
    switch (*p) {
      case ' ':
      case '\n':
      case '\r':
      case '\t':
        p = skip_space(p);
        goto value;
      case '{':
        if (!open(out, Kind::Object)) return false;
        ++p;
        if (next_is(p, '}')) {
          ++p;
          close(out);
          goto after_value;
        }
        goto member_name;
      case '[':
        if (!open(out, Kind::Array)) return false;
        ++p;
        if (next_is(p, ']')) {
          ++p;
          close(out);
          goto after_value;
        }
        ++children_[depth_ - 1];
        goto value;
      case '"':
        if (!string_node(p, out)) return false;
        break;
      case 't':
        if (!literal(p, out, "true", Kind::Boolean, true)) return false;
        break;
      case 'f':
        if (!literal(p, out, "false", Kind::Boolean, false)) return false;
        break;
      case 'n':
        if (!literal(p, out, "null", Kind::Null, false)) return false;
        break;
      case '\0':
        if (p == end_) return syntax(p, "unexpected end of input; expected a value");
        [[fallthrough]];  // a NUL inside the text: no value starts with it
      default:
        if (!number(p, out)) return false;
        break;
    }
  after_value:
    if (depth_ == 0) {
      p = skip_space(p);
      if (p != end_) return syntax(p, "unexpected character; expected end of input");
      result = out;
      return true;
    }
    if (next_is(p, ',')) {
      ++p;
      if (open_kind_[depth_ - 1] == Kind::Array) {
        ++children_[depth_ - 1];
        goto value;
      }
      goto member_name;
    }
    if (p == end_) return syntax(p, "unexpected end of input; expected ',' or a closing bracket");
    if (*p == (open_kind_[depth_ - 1] == Kind::Array ? ']' : '}')) {
      ++p;
      close(out);
      goto after_value;
    }
    return syntax(
        p, open_kind_[depth_ - 1] == Kind::Array ? "expected ',' or ']'" : "expected ',' or '}'");
  member_name:
    if (!next_is(p, '"')) return syntax(p, "expected a member name");
    ++children_[depth_ - 1];
    if (!string_node(p, out)) return false;
    if (!next_is(p, ':')) return syntax(p, "expected ':'");
    ++p;
    goto value;
  }

  // The node of the value about to be read, which the readers fill in place: a node built
  // apart and then copied in costs more than reading a short value. It becomes part of the
  // document when `push` counts it. (A value has a byte of its own, so a document
  // always has room for one more node than it has read values.)
  Node& slot(Output& out) {
    if (out.count == out.capacity) out = grown(out);
    Node& node = out.nodes[out.count];
    node = Node{};
    return node;
  }

  // Counts the node in `slot`.
  bool push(Output& out) {
    if (out.count >= MAX_VALUES) return refuse(fmt::format("more than {} values", MAX_VALUES));
    out.nodes[out.count].next = out.count + 1;
    ++out.count;
    return true;
  }

  bool open(Output& out, Kind kind) {
    if (depth_ >= MAX_DEPTH) return refuse(fmt::format("nested deeper than {} levels", MAX_DEPTH));
    slot(out).kind = kind;
    if (!push(out)) return false;
    open_[depth_] = out.count - 1;
    open_kind_[depth_] = kind;
    children_[depth_] = 0;
    ++depth_;
    return true;
  }

  void close(Output& out) {
    --depth_;
    Node& node = out.nodes[open_[depth_]];
    node.next = out.count;
    node.data.count = children_[depth_];
  }

  bool literal(const char*& p, Output& out, std::string_view word, Kind kind, bool value) {
    if (static_cast<std::size_t>(end_ - p) < word.size() ||
        std::memcmp(p, word.data(), word.size()) != 0) {
      return syntax(p, "invalid literal");
    }
    p += word.size();
    Node& node = slot(out);
    node.kind = kind;
    node.data.boolean = value;
    return push(out);
  }

  // Reads the string at `p` (on its opening quote) into the text store and pushes its node.
  bool string_node(const char*& p, Output& out) {
    Node& node = slot(out);
    char* written = out.text_end;
    const detail::Scanned scanned = detail::scan_string(p + 1, end_, written);
    p = scanned.at;
    if (scanned.problem) return syntax(p, scanned.problem);
    node.kind = Kind::String;
    node.data.text = {static_cast<std::uint32_t>(out.text_end - out.text),
                      static_cast<std::uint32_t>(written - out.text_end)};
    out.text_end = written;
    return push(out);
  }

  bool number(const char*& p, Output& out) {
    const detail::Scanned scanned = detail::scan_number(p, end_, slot(out));
    p = scanned.at;
    if (scanned.problem) return syntax(p, scanned.problem);
    return push(out);
  }

  // Whether the next token, at `p` once past any space, starts with `c` (never the NUL at the
  // end). Compact text has no space between tokens, so the token is looked at first.
  bool next_is(const char*& p, char c) const {
    if (*p == c) return true;
    p = skip_space(p);
    return *p == c;
  }

  const char* skip_space(const char* p) const {
    while (static_cast<unsigned char>(*p) <= ' ' &&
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
  // The containers not closed yet, innermost last: their node, kind and children so far.
  std::array<std::uint32_t, MAX_DEPTH> open_;
  std::array<Kind, MAX_DEPTH> open_kind_;
  std::array<std::uint32_t, MAX_DEPTH> children_;
  std::size_t depth_ = 0;
  std::string error_;
};

}  // namespace

Result<Document> parse(const std::string& text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    return fail("reply too large to parse");
  }
  return Parser(text).run();
}

Result<Document> parse(std::string_view text) { return parse(std::string(text)); }

Result<Document> parse(const char* text) { return parse(std::string(text)); }

}  // namespace util::json
