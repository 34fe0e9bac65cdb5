#pragma once
// A local chart server for the real program: it serves the recorded AAPL chart for every symbol,
// under the requested symbol's name, and keeps the symbols it was asked for.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/env.hpp"
#include "support/fake_server.hpp"

namespace e2e {

// The recorded reply with every "AAPL" string made `symbol`.
inline std::string renamed(std::string body, const std::string& symbol) {
  const std::string from = "\"AAPL\"", to = "\"" + symbol + "\"";
  for (auto at = body.find(from); at != std::string::npos; at = body.find(from, at + to.size())) {
    body.replace(at, from.size(), to);
  }
  return body;
}

// Whether a line of the screen holds `symbol`, then blanks, then `price`.
inline bool row_shows(const std::string& screen, std::string_view symbol, std::string_view price) {
  for (auto at = screen.find(symbol); at != std::string::npos; at = screen.find(symbol, at + 1)) {
    auto after = at + symbol.size();
    if (after >= screen.size() || screen[after] != ' ') continue;
    while (after < screen.size() && screen[after] == ' ') ++after;
    if (screen.compare(after, price.size(), price) == 0) return true;
  }
  return false;
}

class ChartServer {
 public:
  ChartServer() {
    const std::string body =
        testing_support::read_fixture("real/yahoo-chart-AAPL-1d-2024-10-01-to-10-11.json");
    server_.server.Get(R"(/v8/finance/chart/([^/?]+))",
                       [this, body](const httplib::Request& request, httplib::Response& response) {
                         const std::string symbol = request.matches[1];
                         {
                           std::lock_guard lock(mutex_);
                           requested_.push_back(symbol);
                         }
                         response.set_content(renamed(body, symbol), "application/json");
                       });
    server_.start();
  }
  std::string url() const { return server_.url(); }

  // Every symbol asked for so far, in arrival order.
  std::vector<std::string> requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> requested_;
  testing_support::FakeServer server_;  // last: stopped before the log goes
};

}  // namespace e2e
