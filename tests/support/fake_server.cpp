#include "support/fake_server.hpp"

#include <chrono>
#include <stdexcept>

namespace testing_support {

FakeServer::~FakeServer() {
  server.stop();
  if (thread_.joinable()) thread_.join();
}

void FakeServer::start() {
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  // One request per connection: a kept-alive idle connection would hold stop() for the whole
  // keep-alive timeout.
  server.set_keep_alive_max_count(1);
  port_ = server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake server: bind failed");
  thread_ = std::thread([this] { server.listen_after_bind(); });
  // stop() before the listen loop has started would be a no-op and leave the destructor's join
  // waiting forever.
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string FakeServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace testing_support
