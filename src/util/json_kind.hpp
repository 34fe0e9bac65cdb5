#pragma once
// The kinds of JSON value, apart from util::json::Value (which names them Value::Kind) so that the
// document's storage can hold them without the reading API.

#include <cstdint>

namespace util::json {

// Integer and Unsigned are numbers written without fraction or exponent; Unsigned holds values
// above the signed 64-bit range.
enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

}  // namespace util::json
