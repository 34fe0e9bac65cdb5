// Error replies: the message a service names in its body, the quoted start of a body that names
// none, and the news service's error for a whole answer, which must never repeat the API key.
//
// Input: a status byte, then the API key and the Retry-After value each up to a newline, then
// the body.

#include "net/error_reply.hpp"

#include "check.hpp"
#include "net/http.hpp"
#include "ostrel/answer_error.hpp"
#include "util/text.hpp"

namespace {

constexpr int STATUSES[] = {400, 401, 403, 404, 429, 500, 502, 503, 200};

std::string_view take_line(std::string_view& rest) {
  const auto end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return line;
}

bool looks_like_key(std::string_view key) {
  if (key.size() < 8) return false;
  for (char c : key) {
    if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return false;
  }
  return true;
}

void check_body_start(std::string_view body) {
  const std::string start = net::message_or_body_start(std::nullopt, body);
  FUZZ_CHECK(body.starts_with(start));
  // A cut never splits a character of valid text.
  if (util::valid_utf8(body)) FUZZ_CHECK(util::valid_utf8(start));
}

void check_answer_error(int status, std::string_view key, std::string_view retry_after,
                        std::string_view body) {
  net::Response response;
  response.status = status;
  response.headers = {{"Retry-After", std::string(retry_after)}};
  response.body = std::string(body);
  const auto error = ostrel::answer_error(response, key);
  FUZZ_CHECK(error.has_value() == (status < 200 || status > 299));
  if (!error || status == 429 || !looks_like_key(key)) return;
  // "Ostrel API {status line}: {detail}"; a status line holds no ": ".
  const std::string text = error->full_text();
  const auto detail = text.find(": ");
  FUZZ_CHECK(detail != std::string::npos);
  FUZZ_CHECK(text.find(key, detail) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::text_of(data, size);
  if (rest.empty()) return 0;
  const int status = STATUSES[static_cast<unsigned char>(rest.front()) % std::size(STATUSES)];
  rest.remove_prefix(1);
  const std::string_view key = take_line(rest);
  const std::string_view retry_after = take_line(rest);

  if (const auto message = net::body_message(rest)) FUZZ_CHECK(!message->empty());
  check_body_start(rest);
  check_answer_error(status, key, retry_after, rest);
  return 0;
}
