#pragma once
// Strict readers over nlohmann::json for the replies of outside services. Record readers are
// written by hand with these helpers: unknown members are never looked at, so they are skipped;
// a member of the wrong type throws DecodeError, which `decode` turns into an error value.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.hpp"

namespace util::json {

using Json = nlohmann::json;

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses text; the error carries the parser's message ("... at line 1, column 8").
Result<Json> parse(std::string_view text);

// Calls `read` and turns DecodeError (and any nlohmann error) into an error value.
template <class T>
Result<T> decode(const Json& value, const std::function<T(const Json&)>& read) {
  try {
    return read(value);
  } catch (const DecodeError& e) {
    return fail(e.what());
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

// Value conversions: the JSON type must match exactly. An integer member rejects fractional
// numbers (7.5) and values outside the signed 64-bit range; a float member accepts integers.
double as_f64(const Json& value, std::string_view what);
std::int64_t as_i64(const Json& value, std::string_view what);
std::string as_str(const Json& value, std::string_view what);
bool as_bool(const Json& value, std::string_view what);
const Json& as_object(const Json& value, std::string_view what);
const Json& as_array(const Json& value, std::string_view what);

// The member `key` of an object, or null when absent. Throws when `object` is not an object.
const Json* member(const Json& object, std::string_view key);

// The member `key`; absent -> error. The caller checks its type.
const Json& required_member(const Json& object, std::string_view key);

// Reads a value with a converter such as as_f64, or a record reader taking (value, what).
template <class T>
using Reader = std::function<T(const Json&, std::string_view)>;

// Absent -> error; null -> error.
template <class T>
T required(const Json& object, std::string_view key, const Reader<T>& read) {
  const Json* v = member(object, key);
  if (v == nullptr) throw DecodeError("missing field `" + std::string(key) + "`");
  return read(*v, key);
}
// Absent -> fallback; null -> error.
template <class T>
T or_default(const Json& object, std::string_view key, T fallback, const Reader<T>& read) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  return read(*v, key);
}
// Absent or null -> nullopt.
template <class T>
std::optional<T> optional(const Json& object, std::string_view key, const Reader<T>& read) {
  const Json* v = member(object, key);
  if (v == nullptr || v->is_null()) return std::nullopt;
  return read(*v, key);
}
// An array whose elements are read with `read`.
template <class T>
std::vector<T> list_of(const Json& value, std::string_view what, const Reader<T>& read) {
  const Json& array = as_array(value, what);
  std::vector<T> out;
  out.reserve(array.size());
  for (const Json& element : array) out.push_back(read(element, what));
  return out;
}

}  // namespace util::json
