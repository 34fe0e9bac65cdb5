#pragma once
// A server on 127.0.0.1 that answers every connection with the same raw bytes, then closes it:
// for replies that no well-behaved server library sends, such as a body cut short.

#include <atomic>
#include <string>
#include <thread>

namespace testing_support {

class RawServer {
 public:
  explicit RawServer(std::string reply);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  // "http://127.0.0.1:{port}"
  std::string url() const;

 private:
  void serve();

  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace testing_support
