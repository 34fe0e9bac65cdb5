#pragma once
// A stand-in for the news service: an in-process HTTP server whose handlers the tests write,
// a log of every request it saw (path, query pairs in order, auth headers), and the runtime
// the client's coroutines run on.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "async/block_on.hpp"
#include "async/runtime.hpp"
#include "net/http.hpp"
#include "support/env.hpp"
#include "support/fake_server.hpp"

namespace ostrel_test {

struct SeenRequest {
  std::string path;
  net::Pairs query;  // in the order sent
  std::string authorization;
  std::string user_agent;

  std::string param(const std::string& name) const {
    for (const auto& [k, v] : query) {
      if (k == name) return v;
    }
    return "<absent>";
  }
};

inline net::Pairs query_of(const std::string& target) {
  net::Pairs pairs;
  auto start = target.find('?');
  if (start == std::string::npos) return pairs;
  std::string rest = target.substr(start + 1);
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t end = rest.find('&', pos);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(pos, end - pos);
    auto eq = part.find('=');
    std::string key = part.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
    pairs.emplace_back(httplib::detail::decode_url(key, true),
                       httplib::detail::decode_url(value, true));
    pos = end + 1;
  }
  return pairs;
}

class RequestLog {
 public:
  void add(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    seen_.push_back(SeenRequest{request.path, query_of(request.target),
                                request.get_header_value("Authorization"),
                                request.get_header_value("User-Agent")});
  }
  std::vector<SeenRequest> all() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::vector<SeenRequest> to(const std::string& path) const {
    std::vector<SeenRequest> out;
    for (auto& r : all()) {
      if (r.path == path) out.push_back(r);
    }
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

// Handlers that call arrive() wait for each other: it returns true once `parties` handlers are
// inside at the same time, so requests made one after another can never pass it (they give up
// after `patience` and return false).
class Rendezvous {
 public:
  explicit Rendezvous(int parties, std::chrono::seconds patience = std::chrono::seconds(10))
      : parties_(parties), patience_(patience) {}
  bool arrive() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    return changed_.wait_for(lock, patience_, [this] { return arrived_ >= parties_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
  int parties_;
  std::chrono::seconds patience_;
};

// Register handlers on `server.server`, then call start(): OSTREL_API_URL points at it from then
// on.
class FakeService : public testing::Test {
 protected:
  void start() {
    server.start();
    env.set("OSTREL_API_URL", server.url());
  }
  template <class T>
  T block_on(async::Task<T> task) {
    return async::block_on(runtime, std::move(task));
  }

  void json(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, "application/json");
  }

  async::Runtime runtime{2};
  testing_support::ScopedEnv env;
  RequestLog log;
  testing_support::FakeServer server;
};

}  // namespace ostrel_test
