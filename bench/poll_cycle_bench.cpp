// One poll cycle of 200 symbols against a local server that answers every request after 20 ms.
// All requests of a cycle are in flight at once, so a cycle should take about 20 ms plus
// overhead, not 200 x 20 ms. The server runs in a forked process, so the CPU time reported
// (process CPU) is the poller's, the sources' and the HTTP client's alone.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "async/block_on.hpp"
#include "async/channel.hpp"
#include "poller/poller.hpp"
#include "source/alpaca.hpp"
#include "source/yahoo.hpp"

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t SYMBOLS = 200;
constexpr auto SERVER_DELAY = 20ms;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(OSTREL_FIXTURES_DIR) + "/real/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// ---- the fake server (child process) ----

struct Bodies {
  std::string chart = fixture("yahoo-chart-AAPL-1d-2024-10-01-to-10-11.json");
  std::string snapshot = fixture("alpaca-stock-snapshot-AAPL-iex-2026-11-17.json");
  std::string bars = fixture("alpaca-stock-bars-AAPL-1Day-iex-page1.json");

  const std::string& for_target(const std::string& target) const {
    if (target.find("/snapshot") != std::string::npos) return snapshot;
    if (target.find("/bars") != std::string::npos) return bars;
    return chart;
  }
};

asio::awaitable<void> serve_connection(tcp::socket socket, const Bodies& bodies) {
  asio::streambuf buffer;
  asio::steady_timer timer(socket.get_executor());
  for (;;) {
    auto [read_error, size] = co_await asio::async_read_until(socket, buffer, "\r\n\r\n",
                                                              asio::as_tuple(asio::use_awaitable));
    if (read_error) co_return;
    std::string head(asio::buffers_begin(buffer.data()), asio::buffers_begin(buffer.data()) + size);
    buffer.consume(size);
    std::string target = head.substr(0, head.find("\r\n"));
    timer.expires_after(SERVER_DELAY);
    co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
    const std::string& body = bodies.for_target(target);
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body;
    auto [write_error, written] = co_await asio::async_write(socket, asio::buffer(reply),
                                                             asio::as_tuple(asio::use_awaitable));
    if (write_error) co_return;
  }
}

asio::awaitable<void> accept_loop(tcp::acceptor& acceptor, const Bodies& bodies) {
  for (;;) {
    tcp::socket socket = co_await acceptor.async_accept(asio::use_awaitable);
    asio::co_spawn(acceptor.get_executor(), serve_connection(std::move(socket), bodies),
                   asio::detached);
  }
}

// Starts the server in a child process; returns its pid and port.
std::pair<pid_t, unsigned short> fork_server() {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    asio::io_context io;
    tcp::acceptor acceptor(io);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(4096);  // a whole cycle connects at once
    unsigned short port = acceptor.local_endpoint().port();
    if (write(pipe_fds[1], &port, sizeof port) != sizeof port) _exit(1);
    close(pipe_fds[1]);
    Bodies bodies;
    asio::co_spawn(io, accept_loop(acceptor, bodies), asio::detached);
    io.run();
    _exit(0);
  }
  close(pipe_fds[1]);
  unsigned short port = 0;
  if (read(pipe_fds[0], &port, sizeof port) != sizeof port) std::abort();
  close(pipe_fds[0]);
  return {pid, port};
}

// ---- the measured side ----

struct Tally {
  std::size_t data = 0;
  std::string first_error;
};

async::Task<Tally> receive(async::Receiver<poller::SourceEvent>& events, std::size_t count) {
  Tally tally;
  for (std::size_t i = 0; i < count; ++i) {
    auto event = co_await events.recv();
    if (!event) break;
    if (std::holds_alternative<poller::Data>(*event)) {
      ++tally.data;
    } else if (auto* error = std::get_if<poller::SymbolError>(&*event);
               error && tally.first_error.empty()) {
      tally.first_error = error->message;
    }
  }
  co_return tally;
}

void poll_cycle(benchmark::State& state, source::SharedSource source) {
  std::vector<std::string> symbols;
  // fmt rather than "S" + std::to_string(i), which GCC 12 flags with a false -Wrestrict.
  for (std::size_t i = 0; i < SYMBOLS; ++i) symbols.push_back(fmt::format("S{}", i));

  async::Runtime runtime;
  auto [sender, receiver] = async::make_channel<poller::SourceEvent>(runtime.executor());
  auto wake = std::make_shared<async::Notify>(runtime.executor());
  runtime.spawn(poller::run(std::make_shared<poller::WatchlistHolder>(symbols),
                            std::make_shared<poller::SourceHolder>(std::move(source)),
                            std::make_shared<poller::PeriodHolder>(
                                market::Period{market::Range::D5, market::Interval::D1}),
                            // Cycles back to back: a wake-up sent when the last event of a
                            // cycle arrives can reach the poller before the cycle has ended,
                            // and then counts as a refresh that the cycle answered.
                            std::make_shared<poller::EveryHolder>(std::chrono::milliseconds(0)),
                            std::move(sender), wake, 0));

  // The first cycle opens the connections; it is reported on its own.
  auto cold_start = std::chrono::steady_clock::now();
  Tally cold = async::block_on(runtime, receive(receiver, SYMBOLS));
  double cold_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - cold_start)
          .count();
  if (cold.data != SYMBOLS) {
    std::string message = "first cycle failed: ";
    message += cold.first_error;
    state.SkipWithError(message.c_str());
    return;
  }
  for (auto _ : state) {
    Tally tally = async::block_on(runtime, receive(receiver, SYMBOLS));
    if (tally.data != SYMBOLS) {
      std::string message = "cycle failed: ";
      message += tally.first_error;
      state.SkipWithError(message.c_str());
      break;
    }
  }
  state.counters["first_cycle_ms"] = cold_ms;
  state.counters["symbols"] = static_cast<double>(SYMBOLS);
}

void yahoo_cycle(benchmark::State& state) {
  auto source = source::yahoo::make();
  if (!source) return state.SkipWithError(source.error().full_text().c_str());
  poll_cycle(state, std::move(*source));
  state.counters["requests_per_cycle"] = static_cast<double>(SYMBOLS);
}

void alpaca_cycle(benchmark::State& state) {
  auto source = source::alpaca::make("bench-key-id", "bench-secret");
  if (!source) return state.SkipWithError(source.error().full_text().c_str());
  poll_cycle(state, std::move(*source));
  state.counters["requests_per_cycle"] = static_cast<double>(2 * SYMBOLS);
}

}  // namespace

BENCHMARK(yahoo_cycle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(alpaca_cycle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

int main(int argc, char** argv) {
  // Fork before any thread exists.
  auto [server, port] = fork_server();
  std::string url = "http://127.0.0.1:" + std::to_string(port);
  setenv("YAHOO_API_URL", url.c_str(), 1);
  setenv("ALPACA_DATA_URL", url.c_str(), 1);
  setenv("no_proxy", "127.0.0.1,localhost", 1);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  return 0;
}
