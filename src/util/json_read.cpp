/*
 * Holds the parts of the JSON reader that are not inline: returning a document's storage, keeping
 * its record budget, and throwing the DecodeErrors that `decode` turns into error values. Text is
 * type-checked, then charged, then copied, so an oversized reply is refused before the memory is
 * taken.
 */
#include "util/json_read.hpp"

#include <fmt/format.h>

#include "util/json_tree.hpp"

namespace util::json {

using detail::Tree;

Document::Document(std::unique_ptr<Tree> tree) : tree_(std::move(tree)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() {
  // A document that was moved from holds no tree and has nothing to give back.
  if (tree_) detail::give_back(std::move(tree_));
}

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

void Value::charge(std::size_t bytes) const {
  // The total lives in the tree, so all values of one document draw on the same budget. Exactly 8
  // MiB still passes; one byte more throws.
  tree_->record_bytes += bytes;
  if (tree_->record_bytes > MAX_RECORD_BYTES) {
    throw DecodeError(fmt::format("reply too large: its records would take more than {} MiB",
                                  MAX_RECORD_BYTES >> 20));
  }
}

namespace detail {
void wrong_type(const Value& value, std::string_view what, std::string_view expected) {
  throw DecodeError(
      fmt::format("invalid type for `{}`: {}, expected {}", what, value.type_name(), expected));
}

void integer_out_of_range(std::string_view what) {
  throw DecodeError("integer out of range for `" + std::string(what) + "`");
}
}  // namespace detail

std::string as_str(const Value& value, std::string_view what) {
  if (!value.is_string()) detail::wrong_type(value, what, "a string");
  value.charge(value.text().size());
  return std::string(value.text());
}

Value required_member(const Value& object, std::string_view key) {
  auto v = member(object, key);
  // Only an absent member ends here. One written as null is returned, and the caller's type check
  // deals with it.
  if (!v) throw DecodeError("missing field `" + std::string(key) + "`");
  return *v;
}

}  // namespace util::json
