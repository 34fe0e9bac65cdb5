#include "util/json_read.hpp"

#include <fmt/format.h>

#include "util/json_scan.hpp"
#include "util/json_tree.hpp"

namespace util::json {

using detail::Node;
using detail::Tree;

Document::Document(std::unique_ptr<Tree> tree) : tree_(std::move(tree)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() {
  if (tree_) detail::give_back(std::move(tree_));
}

Value Document::root() const { return Value(tree_.get(), 0); }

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
      if (node.short_decimal) return detail::short_decimal_value(node);
      return node.data.number;
  }
}

std::string_view Value::text() const { return tree_->text_of(node_of(tree_, index_)); }

std::size_t Value::size() const { return node_of(tree_, index_).data.count; }

std::optional<Value> Value::find(std::string_view key) const {
  // Walks the nodes directly: names are short and mostly differ in length or first byte, so
  // they are compared in line, without a call.
  const Node* nodes = tree_->nodes;
  const auto matches = [&](std::uint32_t name) {
    const auto& text = nodes[name].data.text;
    if (text.length != key.size()) return false;
    const char* name_text = tree_->text + text.offset;
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (name_text[i] != key[i]) return false;
    }
    return true;
  };
  const Node& object = nodes[index_];
  // When a name repeats, the last one wins. In an object of scalars, the common small reply,
  // every name stands two nodes after the one before, so the search can start from the end
  // and stop at the first match.
  if (object.next == index_ + 1 + 2 * object.data.count) {
    for (std::uint32_t left = object.data.count; left > 0; --left) {
      const std::uint32_t name = index_ + 2 * left - 1;
      if (matches(name)) return Value(tree_, name + 1);
    }
    return std::nullopt;
  }
  std::uint32_t found = 0;
  for (std::uint32_t name = index_ + 1; name < object.next; name = nodes[name + 1].next) {
    if (matches(name)) found = name + 1;
  }
  if (found == 0) return std::nullopt;
  return Value(tree_, found);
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
