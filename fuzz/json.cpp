// The JSON reader every service reply goes through: it accepts only JSON, and the tree it builds
// agrees with itself (sizes, member lookup), whatever the input.

#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

#include "check.hpp"
#include "util/json_read.hpp"

namespace {

using util::json::Value;

// Whether `a` and `b` can be the same value of the document: a string's text is stored once,
// so two strings are the same only if their text is; for the rest, their kind and content.
bool same(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::String:
      return a.text().data() == b.text().data();
    case Value::Kind::Integer:
    case Value::Kind::Unsigned:
    case Value::Kind::Float: {
      const double x = a.number(), y = b.number();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Value::Kind::Array:
    case Value::Kind::Object:
      return a.size() == b.size();
    case Value::Kind::Boolean:
      return a.boolean() == b.boolean();
    case Value::Kind::Null:
      return true;
  }
  return false;
}

void walk(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Array: {
      std::size_t count = 0;
      for (const Value& element : value.elements()) {
        walk(element);
        ++count;
      }
      FUZZ_CHECK(count == value.size());
      break;
    }
    case Value::Kind::Object: {
      std::size_t count = 0;
      std::map<std::string_view, Value> last;
      for (const auto& [name, member] : value.members()) {
        last.insert_or_assign(name, member);
        walk(member);
        ++count;
      }
      FUZZ_CHECK(count == value.size());
      // The last member of a name wins.
      for (const auto& [name, member] : last) {
        const auto found = value.find(name);
        FUZZ_CHECK(found.has_value() && same(*found, member));
      }
      break;
    }
    case Value::Kind::String:
      static_cast<void>(value.text());
      break;
    case Value::Kind::Integer:
    case Value::Kind::Unsigned:
    case Value::Kind::Float:
      static_cast<void>(value.number());
      break;
    case Value::Kind::Null:
    case Value::Kind::Boolean:
      break;
  }
  FUZZ_CHECK(!value.type_name().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  auto document = util::json::parse(text);
  if (!document) return 0;
  // The reader may refuse more than JSON (its limits), never accept what is not JSON.
  FUZZ_CHECK(nlohmann::json::accept(text));
  walk(document->root());
  return 0;
}
