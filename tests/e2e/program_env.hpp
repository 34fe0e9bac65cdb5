#pragma once
// The environment the real program runs with in these tests: a home of its own, the chart
// server at `yahoo_url`, no news service or key, and no proxy between it and the servers.

#include <map>
#include <string>

namespace e2e {

inline std::map<std::string, std::string> program_env(const std::string& home,
                                                      const std::string& yahoo_url) {
  return {{"HOME", home},
          {"XDG_CONFIG_HOME", home + "/.config"},
          {"YAHOO_API_URL", yahoo_url},
          {"OSTREL_API_URL", "http://127.0.0.1:1"},
          {"OSTREL_API_KEY", ""},
          {"TERM", "xterm-256color"},
          {"no_proxy", "127.0.0.1,localhost"},
          {"http_proxy", ""},
          {"https_proxy", ""}};
}

}  // namespace e2e
