#pragma once
// Strict readers for the JSON replies of outside services. A reply is parsed into a Document, a
// compact tree of values, and record readers are written by hand with the helpers below: unknown
// members are never looked at, so they are skipped; a member of the wrong type throws
// DecodeError, which `decode` turns into an error value.
//
// A reply comes from a server we do not control, so every cost of reading it is bounded by
// limits that no real reply comes near: the nesting depth, the number of values, and the memory
// of the records built from it. A reply over a limit is a reading error like any other.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/error.hpp"
#include "util/json_kind.hpp"

namespace util::json {

// Arrays and objects nested deeper than this are refused while parsing.
inline constexpr std::size_t MAX_DEPTH = 256;
// Values plus member names in one document. The largest real reply (10 000 price bars) has
// about 170 000.
inline constexpr std::size_t MAX_VALUES = std::size_t{1} << 19;
// Memory the records read from one document may take (list elements, map entries, text).
inline constexpr std::size_t MAX_RECORD_BYTES = std::size_t{8} << 20;

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace detail {
struct Tree;
}

template <class Item>
class Children;

// One value inside a Document; valid while the Document lives. Cheap to copy.
class Value {
 public:
  using Kind = json::Kind;

  Kind kind() const;
  bool is_null() const { return kind() == Kind::Null; }
  bool is_boolean() const { return kind() == Kind::Boolean; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }
  // Integer or Unsigned: written without fraction or exponent. Unsigned holds values above the
  // signed 64-bit range.
  bool is_integer() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
  bool is_number() const { return is_integer() || kind() == Kind::Float; }
  // "null", "boolean", "number", "string", "array" or "object".
  std::string_view type_name() const;

  // Scalars; the kind must match (checked by the callers, the as_* helpers below).
  bool boolean() const;
  std::int64_t integer() const;
  std::uint64_t unsigned_integer() const;
  double number() const;  // any number kind
  std::string_view text() const;

  // Elements of an array or members of an object.
  std::size_t size() const;
  // The member's value; when a name repeats, the last one wins. Objects only.
  std::optional<Value> find(std::string_view key) const;

  // The elements of an array; the members of an object as (name, value) pairs.
  using Member = std::pair<std::string_view, Value>;
  Children<Value> elements() const;
  Children<Member> members() const;

  // Counts `bytes` of records about to be built from this document against its budget
  // (MAX_RECORD_BYTES); throws DecodeError once the budget is spent.
  void charge(std::size_t bytes) const;

 private:
  friend class Document;
  template <class Item>
  friend class Children;
  Value(const detail::Tree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
  const detail::Tree* tree_;
  std::uint32_t index_;
};

// A forward range over the children of an array (Item = Value) or an object (Item =
// Value::Member).
template <class Item>
class Children {
 public:
  class Iterator {
   public:
    Iterator(const detail::Tree* tree, std::uint32_t index) : tree_(tree), index_(index) {}
    Item operator*() const;
    Iterator& operator++();
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    // A member is its name's node followed by its value's; an element is its value alone.
    static constexpr bool IS_MEMBER = !std::is_same_v<Item, Value>;
    const detail::Tree* tree_;
    std::uint32_t index_;
  };
  Children(const detail::Tree* tree, std::uint32_t first, std::uint32_t end)
      : tree_(tree), first_(first), end_(end) {}
  Iterator begin() const { return {tree_, first_}; }
  Iterator end() const { return {tree_, end_}; }

 private:
  const detail::Tree* tree_;
  std::uint32_t first_, end_;
};

using Elements = Children<Value>;
using Members = Children<Value::Member>;

// A parsed reply. Movable; the values taken from it stay valid across a move.
class Document {
 public:
  explicit Document(std::unique_ptr<detail::Tree> tree);
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  Value root() const;

 private:
  std::unique_ptr<detail::Tree> tree_;
};

// Parses text; the error carries the parser's message ("... at line 1, column 8") or names the
// limit that was passed. The parser reads a std::string in place (it relies on the terminator
// that follows the text); other text is copied into one first.
Result<Document> parse(const std::string& text);
Result<Document> parse(std::string_view text);
Result<Document> parse(const char* text);

// Calls `read` and turns DecodeError into an error value.
template <class T>
Result<T> decode(const Value& value, const std::function<T(const Value&)>& read) {
  try {
    return read(value);
  } catch (const DecodeError& e) {
    return fail(e.what());
  }
}

// Value conversions: the JSON type must match exactly. An integer member rejects fractional
// numbers (7.5) and values outside the signed 64-bit range; a float member accepts integers.
// A mismatch names the member and both types, never the value: a hostile value can be of any
// size and depth.
inline double as_f64(const Value& value, std::string_view what);
inline std::int64_t as_i64(const Value& value, std::string_view what);
std::string as_str(const Value& value, std::string_view what);
inline bool as_bool(const Value& value, std::string_view what);
inline Value as_object(const Value& value, std::string_view what);
inline Value as_array(const Value& value, std::string_view what);

// The member `key` of an object, or none when absent. Throws when `object` is not an object.
inline std::optional<Value> member(const Value& object, std::string_view key);

// The member `key`; absent -> error. The caller checks its type.
Value required_member(const Value& object, std::string_view key);

// Reads a value with a converter such as as_f64, or a record reader taking (value, what). The
// helpers below take any such callable as a template parameter, so that reading a member costs
// a direct call; Reader names the type where one is stored.
template <class T>
using Reader = std::function<T(const Value&, std::string_view)>;

// Absent -> error; null -> error.
template <class T, class Read>
T required(const Value& object, std::string_view key, const Read& read) {
  return read(required_member(object, key), key);
}
// Absent -> fallback; null -> error.
template <class T, class Read>
T or_default(const Value& object, std::string_view key, T fallback, const Read& read) {
  auto v = member(object, key);
  if (!v) return fallback;
  return read(*v, key);
}
// Absent or null -> nullopt.
template <class T, class Read>
std::optional<T> optional(const Value& object, std::string_view key, const Read& read) {
  auto v = member(object, key);
  if (!v || v->is_null()) return std::nullopt;
  return read(*v, key);
}
// An array whose elements are read with `read`.
template <class T, class Read>
std::vector<T> list_of(const Value& value, std::string_view what, const Read& read) {
  const Value array = as_array(value, what);
  array.charge(array.size() * sizeof(T));
  std::vector<T> out;
  out.reserve(array.size());
  for (const Value& element : array.elements()) out.push_back(read(element, what));
  return out;
}

}  // namespace util::json

// The accessors are defined in line: a record reader asks for many small values, and a call
// apiece would cost more than the reading.
#include "util/json_tree.hpp"

namespace util::json {

inline Value::Kind Value::kind() const { return tree_->nodes[index_].kind; }
inline bool Value::boolean() const { return tree_->nodes[index_].data.boolean; }
inline std::int64_t Value::integer() const { return tree_->nodes[index_].data.integer; }
inline std::uint64_t Value::unsigned_integer() const {
  return tree_->nodes[index_].data.unsigned_integer;
}

inline double Value::number() const {
  const detail::Node& node = tree_->nodes[index_];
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

inline std::optional<Value> Value::find(std::string_view key) const {
  // Walks the nodes directly: names are short and mostly differ in length or first byte, so
  // they are compared in line, without a call; in line itself, a lookup of a literal name
  // compares its bytes unrolled.
  const detail::Node* nodes = tree_->nodes;
  const auto matches = [&](std::uint32_t name) {
    const auto& text = nodes[name].data.text;
    if (text.length != key.size()) return false;
    const char* name_text = tree_->text + text.offset;
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (name_text[i] != key[i]) return false;
    }
    return true;
  };
  const detail::Node& object = nodes[index_];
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

inline std::string_view Value::text() const { return tree_->text_of(tree_->nodes[index_]); }
inline std::size_t Value::size() const { return tree_->nodes[index_].data.count; }
inline Elements Value::elements() const { return {tree_, index_ + 1, tree_->nodes[index_].next}; }
inline Members Value::members() const { return {tree_, index_ + 1, tree_->nodes[index_].next}; }

template <class Item>
inline Item Children<Item>::Iterator::operator*() const {
  if constexpr (IS_MEMBER) {
    return {tree_->text_of(tree_->nodes[index_]), Value(tree_, index_ + 1)};
  } else {
    return Value(tree_, index_);
  }
}
template <class Item>
inline typename Children<Item>::Iterator& Children<Item>::Iterator::operator++() {
  // Past the value and, for a member, the name before it.
  index_ = tree_->nodes[IS_MEMBER ? index_ + 1 : index_].next;
  return *this;
}

inline Value Document::root() const { return Value(tree_.get(), 0); }

namespace detail {
// Names the member and both types; a hostile value may be of any size or depth, so it is never
// quoted.
[[noreturn]] void wrong_type(const Value& value, std::string_view what, std::string_view expected);
[[noreturn]] void integer_out_of_range(std::string_view what);
}  // namespace detail

inline double as_f64(const Value& value, std::string_view what) {
  if (!value.is_number()) detail::wrong_type(value, what, "a number");
  return value.number();
}

inline std::int64_t as_i64(const Value& value, std::string_view what) {
  if (!value.is_integer()) detail::wrong_type(value, what, "an integer");
  if (value.kind() == Value::Kind::Unsigned) detail::integer_out_of_range(what);
  return value.integer();
}

inline bool as_bool(const Value& value, std::string_view what) {
  if (!value.is_boolean()) detail::wrong_type(value, what, "a boolean");
  return value.boolean();
}

inline Value as_object(const Value& value, std::string_view what) {
  if (!value.is_object()) detail::wrong_type(value, what, "an object");
  return value;
}

inline Value as_array(const Value& value, std::string_view what) {
  if (!value.is_array()) detail::wrong_type(value, what, "an array");
  return value;
}

inline std::optional<Value> member(const Value& object, std::string_view key) {
  if (!object.is_object()) detail::wrong_type(object, key, "an object");
  return object.find(key);
}

}  // namespace util::json
