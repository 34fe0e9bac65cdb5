#include "util/json_read.hpp"

#include <limits>

namespace util::json {

namespace {
[[noreturn]] void wrong_type(const Json& value, std::string_view what, std::string_view expected) {
  std::string shown = value.dump();
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  throw DecodeError("invalid type for `" + std::string(what) + "`: " + std::string(value.type_name()) +
                    " " + shown + ", expected " + std::string(expected));
}
}  // namespace

Result<Json> parse(std::string_view text) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

double as_f64(const Json& value, std::string_view what) {
  if (!value.is_number()) wrong_type(value, what, "a number");
  return value.get<double>();
}

std::int64_t as_i64(const Json& value, std::string_view what) {
  if (!value.is_number_integer()) wrong_type(value, what, "an integer");
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    throw DecodeError("integer out of range for `" + std::string(what) + "`");
  }
  return value.get<std::int64_t>();
}

std::string as_str(const Json& value, std::string_view what) {
  if (!value.is_string()) wrong_type(value, what, "a string");
  return value.get<std::string>();
}

bool as_bool(const Json& value, std::string_view what) {
  if (!value.is_boolean()) wrong_type(value, what, "a boolean");
  return value.get<bool>();
}

const Json& as_object(const Json& value, std::string_view what) {
  if (!value.is_object()) wrong_type(value, what, "an object");
  return value;
}

const Json& as_array(const Json& value, std::string_view what) {
  if (!value.is_array()) wrong_type(value, what, "an array");
  return value;
}

const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) wrong_type(object, key, "an object");
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const Json& required_member(const Json& object, std::string_view key) {
  const Json* v = member(object, key);
  if (v == nullptr) throw DecodeError("missing field `" + std::string(key) + "`");
  return *v;
}

}  // namespace util::json
