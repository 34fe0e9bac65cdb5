// The JSON reader every service reply goes through: it accepts only JSON, and the tree it builds
// agrees with itself (sizes, member lookup), whatever the input.

#include <nlohmann/json.hpp>

#include "check.hpp"
#include "util/json_read.hpp"

namespace {

using util::json::Value;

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
      for (const auto& [name, member] : value.members()) {
        // The last member of a name wins, so a lookup may find a later twin, never nothing.
        const auto found = value.find(name);
        FUZZ_CHECK(found.has_value());
        walk(member);
        ++count;
      }
      FUZZ_CHECK(count == value.size());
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
