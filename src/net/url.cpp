#include "net/http.hpp"
#include "util/text.hpp"

namespace net {

std::string percent_encode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 15]);
    }
  }
  return out;
}

std::string with_query(std::string_view url, const Pairs& query) {
  std::string out(url);
  char separator = url.find('?') == std::string_view::npos ? '?' : '&';
  for (const auto& [key, value] : query) {
    out.push_back(separator);
    out += percent_encode(key);
    out.push_back('=');
    out += percent_encode(value);
    separator = '&';
  }
  return out;
}

std::optional<std::string> Response::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (util::iequals_ascii(key, name)) return value;
  }
  return std::nullopt;
}

std::string Response::to_text(std::string_view bytes) { return util::to_valid_utf8(bytes); }

}  // namespace net
