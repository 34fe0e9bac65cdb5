#pragma once
// The --once fixture: the built program against a fake chart server that answers real recorded
// replies, failures and hostile replies by the symbol asked for.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/env.hpp"
#include "support/fake_server.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"
#include "support/unwritable_outputs.hpp"

namespace once_fixture {

using testing_support::FakeServer;
using testing_support::ProcessResult;
using testing_support::read_fixture;
using testing_support::run_process;
using testing_support::TempDir;

// A chart reply for `symbol` with the given price and previous close, and two candles.
inline std::string chart(const std::string& symbol, const std::string& price,
                         const std::string& prev) {
  std::string prev_member = prev.empty() ? "" : R"(,"previousClose":)" + prev;
  return R"({"chart":{"result":[{"meta":{"symbol":")" + symbol +
         R"(","currency":"USD","regularMarketPrice":)" + price + prev_member +
         R"(},"timestamp":[1,2],"indicators":{"quote":[{"close":[1.0,2.0]}]}}]}})";
}

struct Reply {
  int status;
  std::string body;
};

// Replies a hostile server could send, by the symbol they answer.
inline const std::map<std::string, Reply>& hostile_replies() {
  static const std::map<std::string, Reply> replies = [] {
    std::string blocks = "{}";
    for (int i = 1; i < 100'000; ++i) blocks += ",{}";
    // Right-to-left override and left-to-right isolate, as raw UTF-8.
    const std::string RLO = "\xE2\x80\xAE", LRI = "\xE2\x81\xA6";
    std::string objects = "[{}";
    for (int i = 1; i < 1'700'000; ++i) objects += ",{}";
    return std::map<std::string, Reply>{
        // Nested where the chart is expected: the reader once quoted it and overflowed the stack.
        {"DEEP",
         {200, R"({"chart":)" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}"}},
        // Over the body cap: a 30 MB reply of this shape once took a gigabyte.
        {"HUGE", {200, objects + "]"}},
        // 300 KB whose records would take 16 MB.
        {"WIDE",
         {200, R"({"chart":{"result":[{"meta":{"symbol":"W"},"indicators":{"quote":[)" + blocks +
                   "]}}]}}"}},
        // Terminal controls in every text a reply can put on a line.
        {"ESC",
         {200, R"({"chart":{"result":[{"meta":{"symbol":"E\u001b]0;title\u0007)" + RLO +
                   R"(SC","currency":"\u001b[31mUSD\r","regularMarketPrice":2},)"
                   R"("indicators":{"quote":[]}}]}})"}},
        {"ERR",
         {500,
          R"({"message":"down\u001b]52;c;Y2xpcA==\u0007\nERR2     error: forged)" + LRI + R"("})"}},
        // Text that must be quoted in CSV and escaped in JSON.
        {"QUOTES",
         {200, R"({"chart":{"result":[{"meta":{"symbol":"Q,\"S\\","currency":"U\"S,D",)"
               R"("regularMarketPrice":1e-7,"previousClose":-0.0},"indicators":{"quote":[]}}]}})"}},
        {"CHARTERR",
         {200, R"({"chart":{"error":{"code":"\u009b2J","description":")" + RLO + R"(bad"}}})"}},
    };
  }();
  return replies;
}

class Once : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.server.Get(
        R"(/v8/finance/chart/([^/?]+))", [this](const httplib::Request& q, httplib::Response& r) {
          std::string symbol = q.matches[1];
          {
            std::lock_guard lock(mutex);
            requested.push_back(symbol);
          }
          if (symbol == "AAPL") {
            r.set_content(read_fixture("real/yahoo-chart-AAPL-1d-2024-10-01-to-10-11.json"),
                          "application/json");
          } else if (symbol == "BTC-USD") {
            r.set_content(read_fixture("real/yahoo-chart-BTC-USD-1d-2020-01-01-to-01-03.json"),
                          "application/json");
          } else if (symbol == "NOPE") {
            r.status = 404;
            r.set_content(R"({"chart":{"result":null,"error":{"code":"Not Found"}}})",
                          "application/json");
          } else if (symbol == "PENNY") {
            r.set_content(chart("PENNY", "0.5", "0"), "application/json");
          } else if (auto hostile = hostile_replies().find(symbol);
                     hostile != hostile_replies().end()) {
            r.status = hostile->second.status;
            r.set_content(hostile->second.body, "application/json");
          } else if (symbol.find_first_of("\n\r\x1b") != std::string::npos) {
            r.status = 404;
            r.set_content("{}", "application/json");
          } else {
            r.set_content(chart(symbol, "123.456", ""), "application/json");
          }
        });
    hostile_replies();  // built before serving: a request must not wait for it
    fake.start();
  }

  ProcessResult run(std::vector<std::string> args,
                    std::map<std::string, std::optional<std::string>> env = {}) {
    std::map<std::string, std::optional<std::string>> base{
        {"YAHOO_API_URL", fake.url()},
        {"XDG_CONFIG_HOME", home.path() + "/config"},
        {"HOME", home.path()},
        {"no_proxy", "127.0.0.1,localhost"},
        {"FINNHUB_API_KEY", std::nullopt},
        {"APCA_API_KEY_ID", std::nullopt},
        {"APCA_API_SECRET_KEY", std::nullopt}};
    for (auto& [k, v] : env) base[k] = v;
    return run_process(testing_support::program_binary(), args, base);
  }

  std::mutex mutex;
  std::vector<std::string> requested;
  FakeServer fake;
  TempDir home;
};

}  // namespace once_fixture
