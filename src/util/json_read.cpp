#include "util/json_read.hpp"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace util::json {

namespace detail {

// Values in document order (a container comes before its children; an object's children are
// name, value, name, value, ...). 16 bytes each, so a reply costs a small, fixed multiple of its
// size whatever its shape.
struct Node {
  Value::Kind kind = Value::Kind::Null;
  std::uint32_t next = 0;  // index just past this value and all it contains
  union {
    bool boolean;
    std::int64_t integer;
    std::uint64_t unsigned_integer;
    double number;
    struct {
      std::uint32_t offset, length;  // into Tree::text
    } text;
    std::uint32_t count;  // elements or members
  } data{};
};

struct Tree {
  std::vector<Node> nodes;
  std::vector<char> text;  // every string and member name, unescaped, back to back
  mutable std::size_t record_bytes = 0;

  std::string_view text_of(const Node& node) const {
    return {text.data() + node.data.text.offset, node.data.text.length};
  }
};

namespace {

using Json = nlohmann::json;

// Builds the Tree from the parser's events, refusing the document as soon as it passes a limit.
class Builder {
 public:
  explicit Builder(std::size_t text_size) : tree_(std::make_unique<Tree>()) {
    // Every value but the first takes at least two bytes of text (itself and a separator or a
    // bracket), and unescaping never makes a string longer. Untouched capacity costs no memory.
    tree_->nodes.reserve(std::min(text_size / 2 + 1, MAX_VALUES));
    tree_->text.reserve(text_size);
  }

  bool null() { return add(Node{Value::Kind::Null, 0, {}}); }
  bool boolean(bool b) {
    Node node{Value::Kind::Boolean, 0, {}};
    node.data.boolean = b;
    return add(node);
  }
  bool number_integer(Json::number_integer_t i) {
    Node node{Value::Kind::Integer, 0, {}};
    node.data.integer = i;
    return add(node);
  }
  bool number_unsigned(Json::number_unsigned_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return number_integer(static_cast<std::int64_t>(u));
    }
    Node node{Value::Kind::Unsigned, 0, {}};
    node.data.unsigned_integer = u;
    return add(node);
  }
  bool number_float(Json::number_float_t f, const std::string&) {
    Node node{Value::Kind::Float, 0, {}};
    node.data.number = f;
    return add(node);
  }
  bool string(std::string& s) { return add(text_node(s)); }
  bool binary(Json::binary_t&) { return refuse("binary values are not JSON"); }
  bool key(std::string& s) {
    ++tree_->nodes[open_.back()].data.count;
    return push(text_node(s));
  }
  bool start_object(std::size_t) { return open(Value::Kind::Object); }
  bool start_array(std::size_t) { return open(Value::Kind::Array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    return refuse(e.what());
  }

  Result<Document> finish(bool parsed) {
    if (!parsed || error_) return fail(error_.value_or("parse error"));
    return Document(std::move(tree_));
  }

 private:
  Node text_node(const std::string& s) {
    Node node{Value::Kind::String, 0, {}};
    node.data.text = {static_cast<std::uint32_t>(tree_->text.size()),
                      static_cast<std::uint32_t>(s.size())};
    tree_->text.insert(tree_->text.end(), s.begin(), s.end());
    return node;
  }

  // A value in an array counts as an element; in an object, its name was counted already.
  bool add(Node node) {
    if (!open_.empty() && tree_->nodes[open_.back()].kind == Value::Kind::Array) {
      ++tree_->nodes[open_.back()].data.count;
    }
    return push(node);
  }

  bool push(Node node) {
    if (tree_->nodes.size() >= MAX_VALUES) {
      return refuse(fmt::format("more than {} values", MAX_VALUES));
    }
    node.next = static_cast<std::uint32_t>(tree_->nodes.size() + 1);
    tree_->nodes.push_back(node);
    return true;
  }

  bool open(Value::Kind kind) {
    if (open_.size() >= MAX_DEPTH)
      return refuse(fmt::format("nested deeper than {} levels", MAX_DEPTH));
    if (!add(Node{kind, 0, {}})) return false;
    open_.push_back(static_cast<std::uint32_t>(tree_->nodes.size() - 1));
    return true;
  }

  bool close() {
    tree_->nodes[open_.back()].next = static_cast<std::uint32_t>(tree_->nodes.size());
    open_.pop_back();
    return true;
  }

  bool refuse(std::string message) {
    if (!error_) error_ = std::move(message);
    return false;
  }

  std::unique_ptr<Tree> tree_;
  std::vector<std::uint32_t> open_;  // the containers not closed yet, innermost last
  std::optional<std::string> error_;
};

}  // namespace
}  // namespace detail

using detail::Node;
using detail::Tree;

Document::Document(std::unique_ptr<Tree> tree) : tree_(std::move(tree)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Value Document::root() const { return Value(tree_.get(), 0); }

Result<Document> parse(std::string_view text) {
  detail::Builder builder(text.size());
  const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  return builder.finish(parsed);
}

namespace {
const Node& node_of(const Tree* tree, std::uint32_t index) { return tree->nodes[index]; }
}  // namespace

Value::Kind Value::kind() const { return node_of(tree_, index_).kind; }

std::string_view Value::type_name() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Boolean:
      return "boolean";
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Float:
      return "number";
    case Kind::String:
      return "string";
    case Kind::Array:
      return "array";
    case Kind::Object:
      return "object";
  }
  return "value";
}

bool Value::boolean() const { return node_of(tree_, index_).data.boolean; }
std::int64_t Value::integer() const { return node_of(tree_, index_).data.integer; }
std::uint64_t Value::unsigned_integer() const {
  return node_of(tree_, index_).data.unsigned_integer;
}

double Value::number() const {
  const Node& node = node_of(tree_, index_);
  switch (node.kind) {
    case Kind::Integer:
      return static_cast<double>(node.data.integer);
    case Kind::Unsigned:
      return static_cast<double>(node.data.unsigned_integer);
    default:
      return node.data.number;
  }
}

std::string_view Value::text() const { return tree_->text_of(node_of(tree_, index_)); }

std::size_t Value::size() const { return node_of(tree_, index_).data.count; }

std::optional<Value> Value::find(std::string_view key) const {
  std::optional<Value> found;
  for (const auto& [name, value] : members()) {
    if (name == key) found = value;
  }
  return found;
}

Elements Value::elements() const { return {tree_, index_ + 1, node_of(tree_, index_).next}; }
Members Value::members() const { return {tree_, index_ + 1, node_of(tree_, index_).next}; }

void Value::charge(std::size_t bytes) const {
  tree_->record_bytes += bytes;
  if (tree_->record_bytes > MAX_RECORD_BYTES) {
    throw DecodeError(fmt::format("reply too large: its records would take more than {} MiB",
                                  MAX_RECORD_BYTES >> 20));
  }
}

Value Elements::Iterator::operator*() const { return Value(tree_, index_); }
Elements::Iterator& Elements::Iterator::operator++() {
  index_ = node_of(tree_, index_).next;
  return *this;
}

Value::Member Members::Iterator::operator*() const {
  return {tree_->text_of(node_of(tree_, index_)), Value(tree_, index_ + 1)};
}
Members::Iterator& Members::Iterator::operator++() {
  index_ = node_of(tree_, index_ + 1).next;  // past the name and its value
  return *this;
}

namespace {
// Names the member and both types; a hostile value may be of any size or depth, so it is never
// quoted.
[[noreturn]] void wrong_type(const Value& value, std::string_view what, std::string_view expected) {
  throw DecodeError(
      fmt::format("invalid type for `{}`: {}, expected {}", what, value.type_name(), expected));
}
}  // namespace

double as_f64(const Value& value, std::string_view what) {
  if (!value.is_number()) wrong_type(value, what, "a number");
  return value.number();
}

std::int64_t as_i64(const Value& value, std::string_view what) {
  if (!value.is_integer()) wrong_type(value, what, "an integer");
  if (value.kind() == Value::Kind::Unsigned) {
    throw DecodeError("integer out of range for `" + std::string(what) + "`");
  }
  return value.integer();
}

std::string as_str(const Value& value, std::string_view what) {
  if (!value.is_string()) wrong_type(value, what, "a string");
  value.charge(value.text().size());
  return std::string(value.text());
}

bool as_bool(const Value& value, std::string_view what) {
  if (!value.is_boolean()) wrong_type(value, what, "a boolean");
  return value.boolean();
}

Value as_object(const Value& value, std::string_view what) {
  if (!value.is_object()) wrong_type(value, what, "an object");
  return value;
}

Value as_array(const Value& value, std::string_view what) {
  if (!value.is_array()) wrong_type(value, what, "an array");
  return value;
}

std::optional<Value> member(const Value& object, std::string_view key) {
  if (!object.is_object()) wrong_type(object, key, "an object");
  return object.find(key);
}

Value required_member(const Value& object, std::string_view key) {
  auto v = member(object, key);
  if (!v) throw DecodeError("missing field `" + std::string(key) + "`");
  return *v;
}

}  // namespace util::json
