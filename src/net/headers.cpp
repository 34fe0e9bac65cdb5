/*
 * Scans a header value and reports the first control byte other than tab.
 */
#include "net/headers.hpp"

#include <fmt/format.h>

namespace net {

std::optional<util::Error> header_value_problem(std::string_view value) {
  // Unsigned, as bytes from 0x80 up could otherwise be negative and count as below 0x20.
  for (unsigned char byte : value) {
    if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
      return util::Error(fmt::format("header value contains the control byte 0x{:02X}", byte));
    }
  }
  return std::nullopt;
}

}  // namespace net
