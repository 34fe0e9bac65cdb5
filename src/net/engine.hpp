#pragma once
// The process-wide libcurl multi loop behind net::Client. Only the engine's own thread touches
// curl handles; other threads hand it transfers and cancellations through a locked queue.

#include <cstdint>
#include <functional>
#include <memory>

#include "net/http.hpp"

namespace net::detail {

// Receives the result of one transfer exactly once, unless abandoned first.
class Completion {
 public:
  virtual ~Completion() = default;
  virtual void complete(util::Result<Response> result) = 0;
};

struct TransferSpec {
  std::string url;  // with the query already appended
  Pairs headers;
  std::string user_agent;
  long timeout_ms = 10000;
  std::size_t max_body_bytes = 0;
};

class Engine {
 public:
  static Engine& instance();

  std::uint64_t reserve_id();
  // Starts a transfer; `completion` is called on the engine thread (or by cancel()).
  void start(std::uint64_t id, TransferSpec spec, std::unique_ptr<Completion> completion);
  // Completes the transfer at once with an "aborted" error and drops it.
  void cancel(std::uint64_t id);
  // Drops the transfer and destroys its completion without calling it.
  void abandon(std::uint64_t id);

 private:
  Engine();
  struct Impl;
  Impl* impl_;  // lives for the whole process: the curl thread may outlive every client
};

}  // namespace net::detail
