/*
 * Builds and compares URLs and looks up response headers. Query pairs are percent-encoded one by
 * one onto a base URL, while origin comparison goes through libcurl's URL parser, so both sides
 * are reduced to the same scheme, host and port text before they are matched. A URL that does not
 * parse matches nothing, not even itself.
 */
#include <curl/curl.h>

#include <memory>

#include "net/http.hpp"
#include "util/text.hpp"

namespace net {

std::string percent_encode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned char keeps bytes from 0x80 up positive, so c >> 4 is a valid index into HEX: byte
  // 0xC3 becomes %C3.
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

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::optional<std::string> part(const Url& url, CURLUPart which, unsigned flags) {
  char* value = nullptr;
  if (curl_url_get(url.get(), which, &value, flags) != CURLUE_OK) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

// Scheme, host and port, each lower-cased; none when the URL does not parse.
std::optional<std::string> origin_of(const std::string& text) {
  Url url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  auto scheme = part(url, CURLUPART_SCHEME, 0);
  auto host = part(url, CURLUPART_HOST, 0);
  // The flag fills in the scheme's usual port when the URL names none, so https without a port
  // equals https with port 443.
  auto port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  return util::ascii_lower(*scheme + "://" + *host + ":" + *port);
}

}  // namespace

bool same_origin(const std::string& a, const std::string& b) {
  auto first = origin_of(a);
  // Two empty optionals compare equal, so `first` has to be tested, or two unparsable URLs would
  // pass as one origin.
  return first && first == origin_of(b);
}

std::optional<std::string> Response::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (util::iequals_ascii(key, name)) return value;
  }
  return std::nullopt;
}

std::string Response::to_text(std::string_view bytes) { return util::to_valid_utf8(bytes); }

}  // namespace net
