/*
 * Serves one fixed reply over plain sockets, one connection at a time, on a background thread. The
 * constructor listens before it starts the thread, so clients can connect as soon as it returns.
 * The destructor raises stopping_, which serve() checks between connections, and joins the thread
 * before closing the listener it uses.
 */
#include "support/raw_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

RawServer::RawServer(std::string reply) : reply_(std::move(reply)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one, and getsockname then writes it back for
  // url().
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 ||
      ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("raw server: cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::string RawServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void RawServer::serve() {
  while (!stopping_) {
    pollfd ready{listener_, POLLIN, 0};
    // The 50 ms limit brings the loop back to stopping_ even when no client connects.
    if (::poll(&ready, 1, 50) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    // Read the request up to the end of its headers, so that closing does not reset the
    // connection before the client has read the reply.
    std::string request;
    char buffer[4096];
    // Searches all that has arrived so far, since the blank line may be split across two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::read(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string_view rest = reply_;
    // send may take only part of the reply, so the remainder goes out in further calls.
    while (!rest.empty()) {
      // No SIGPIPE when the client has gone already.
      const ssize_t n = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(connection);
  }
}

}  // namespace testing_support
