#include "ostrel/model/endpoints.hpp"

#include "config/env.hpp"
#include "net/http.hpp"

namespace ostrel {

std::string site_origin() { return "https://" + std::string(SITE_HOST); }

std::string api_base_url() {
  return config::env_setting(API_URL_ENV).value_or(std::string(API_ORIGIN));
}

// The symbol is one path segment whatever it holds ("BRK/B" must not open a new one).
std::string sentiment_summary_path(std::string_view symbol) {
  return "/api/symbols/" + net::percent_encode(symbol) + "/sentiment-summary/";
}

std::string insider_summary_path(std::string_view symbol) {
  return "/api/symbols/" + net::percent_encode(symbol) + "/insider-summary/";
}

}  // namespace ostrel
