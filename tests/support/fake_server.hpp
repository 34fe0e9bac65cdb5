#pragma once
// An in-process HTTP server on 127.0.0.1 for tests: register routes on `server`, then start().

#include <httplib.h>

#include <string>
#include <thread>

namespace testing_support {

class FakeServer {
 public:
  FakeServer() = default;
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // Binds a free port and serves on a background thread. Routes must be registered before.
  void start();
  // "http://127.0.0.1:{port}"
  std::string url() const;
  int port() const { return port_; }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
