#include "net/http.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "async/block_on.hpp"
#include "support/fake_server.hpp"

using testing_support::FakeServer;

namespace {

util::Result<net::Response> get(async::Runtime& rt, const net::Client& client, net::Request request) {
  return async::block_on(rt, client.get(std::move(request)));
}

net::Client client_with_timeout(std::chrono::milliseconds limit) {
  net::ClientOptions options;
  options.user_agent = "ostrel-test/1";
  options.timeout = limit;
  return net::Client(options);
}

}  // namespace

TEST(Http, SendsQueryHeadersAndUserAgentAndReadsStatusHeadersBody) {
  FakeServer fake;
  fake.server.Get("/echo", [](const httplib::Request& q, httplib::Response& r) {
    r.set_header("X-Seen-Agent", q.get_header_value("User-Agent"));
    r.set_header("X-Seen-Default", q.get_header_value("X-Default"));
    r.set_header("X-Seen-Extra", q.get_header_value("X-Extra"));
    r.status = 404;
    r.set_content("target=" + q.target, "text/plain");
  });
  fake.start();
  async::Runtime rt(2);
  net::ClientOptions options;
  options.user_agent = "ostrel-test/1";
  options.default_headers = {{"X-Default", "d"}};
  net::Client client(options);

  net::Request request{fake.url() + "/echo", {{"a b", "c&d=e/é"}, {"x", "1"}}, {{"X-Extra", "e"}}};
  auto response = get(rt, client, request);
  ASSERT_TRUE(response) << response.error().full_text();
  EXPECT_EQ(response->status, 404);
  EXPECT_EQ(response->status_line(), "404 Not Found");
  EXPECT_EQ(response->body, "target=/echo?a%20b=c%26d%3De%2F%C3%A9&x=1");
  EXPECT_EQ(response->header("x-seen-agent"), "ostrel-test/1");
  EXPECT_EQ(response->header("X-SEEN-DEFAULT"), "d");
  EXPECT_EQ(response->header("X-Seen-Extra"), "e");
  EXPECT_EQ(response->header("X-Missing"), std::nullopt);
}

TEST(Http, ServerThatNeverAnswersTimesOutWithinTheLimit) {
  // A listening socket that accepts connections (through the backlog) but never replies.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 8), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/slow?token=SECRET";

  async::Runtime rt(2);
  auto client = client_with_timeout(std::chrono::milliseconds(300));
  auto response = get(rt, client, net::Request{url, {{"key", "SECRET2"}}, {}});
  ::close(fd);
  ASSERT_FALSE(response);
  std::string text = response.error().full_text();
  EXPECT_NE(text.find("timed out"), std::string::npos) << text;
  EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
}

TEST(Http, BodyOverTheCapFailsCleanlyWithAndWithoutContentLength) {
  FakeServer fake;
  fake.server.Get("/big", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(std::string(4096, 'x'), "text/plain");
  });
  fake.server.Get("/chunked", [](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= 8192) {
        sink.done();
        return true;
      }
      std::string chunk(1024, 'y');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  fake.server.Get("/small", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(std::string(1000, 'z'), "text/plain");
  });
  fake.start();
  async::Runtime rt(2);
  net::ClientOptions options;
  options.max_body_bytes = 2048;
  net::Client client(options);

  for (const char* path : {"/big", "/chunked"}) {
    auto response = get(rt, client, net::Request{fake.url() + path, {}, {}});
    ASSERT_FALSE(response) << path;
    EXPECT_NE(response.error().full_text().find("larger than 2048 bytes"), std::string::npos)
        << path << ": " << response.error().full_text();
  }
  auto small = get(rt, client, net::Request{fake.url() + "/small", {}, {}});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->body.size(), 1000u);
}

TEST(Http, ConnectionRefusedIsATransportError) {
  async::Runtime rt(2);
  auto client = client_with_timeout(std::chrono::milliseconds(2000));
  // Port 1 on loopback: nothing listens there.
  auto response = get(rt, client, net::Request{"http://127.0.0.1:1/x", {{"token", "SECRET"}}, {}});
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().full_text().find("SECRET"), std::string::npos);
}

TEST(Http, ManyRequestsRunConcurrently) {
  std::atomic<int> in_flight{0}, peak{0};
  FakeServer fake;
  fake.server.Get("/slow", [&](const httplib::Request&, httplib::Response& r) {
    int now = ++in_flight;
    int seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    --in_flight;
    r.set_content("ok", "text/plain");
  });
  fake.start();
  async::Runtime rt(2);
  net::Client client(net::ClientOptions{});
  std::vector<std::future<util::Result<net::Response>>> results;
  for (int i = 0; i < 10; ++i) {
    results.push_back(boost::asio::co_spawn(rt.executor(), client.get(net::Request{fake.url() + "/slow", {}, {}}),
                                            boost::asio::use_future));
  }
  for (auto& f : results) {
    auto r = f.get();
    ASSERT_TRUE(r) << r.error().full_text();
    EXPECT_EQ(r->body, "ok");
  }
  EXPECT_GE(peak.load(), 5);  // with one request at a time it would stay at 1
}

TEST(Http, StatusLinesAndPercentEncoding) {
  EXPECT_EQ(net::status_line(404), "404 Not Found");
  EXPECT_EQ(net::status_line(429), "429 Too Many Requests");
  EXPECT_EQ(net::status_line(599), "599");
  EXPECT_EQ(net::percent_encode("^GSPC"), "%5EGSPC");
  EXPECT_EQ(net::percent_encode("A/B?c#d"), "A%2FB%3Fc%23d");
  EXPECT_EQ(net::percent_encode("BTC-USD.x_~"), "BTC-USD.x_~");
  EXPECT_EQ(net::with_query("http://h/p", {}), "http://h/p");
  EXPECT_EQ(net::with_query("http://h/p", {{"a", "1"}, {"b", "x y"}}), "http://h/p?a=1&b=x%20y");
}

TEST(Http, InvalidUtf8BodyIsReplacedInText) {
  EXPECT_EQ(net::Response::to_text("ok\xff!"), "ok\xEF\xBF\xBD!");
}
