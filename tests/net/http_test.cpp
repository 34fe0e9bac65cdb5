/*
 * Runs the HTTP client against local servers and checks what arrives on both sides. Most tests
 * start a server, build a client from options, run a request to its end and inspect either the
 * response or the transport error. An HTTP error status still counts as a response, while a
 * timeout or refused connection is an error whose text must not contain query values. The last
 * tests check the URL and text helpers without a network.
 */
#include "net/http.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "async/block_on.hpp"
#include "support/fake_server.hpp"
#include "support/raw_server.hpp"

using testing_support::FakeServer;

namespace {

// Blocks the test's thread until the client's coroutine has finished on the runtime, so tests can
// read the result like that of a plain call.
util::Result<net::Response> get(async::Runtime& rt, const net::Client& client,
                                net::Request request) {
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
  // The handler copies the request headers it saw into response headers, so everything can be
  // asserted on the client side.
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

  // The query holds characters that would break the URL if sent raw: the space becomes %20, &
  // becomes %26, = becomes %3D, and é its two UTF-8 bytes %C3%A9. The order of the pairs is kept.
  net::Request request{fake.url() + "/echo", {{"a b", "c&d=e/é"}, {"x", "1"}}, {{"X-Extra", "e"}}};
  auto response = get(rt, client, request);
  ASSERT_TRUE(response) << response.error().full_text();
  EXPECT_EQ(response->status, 404);
  EXPECT_EQ(response->status_line(), "404 Not Found");
  EXPECT_EQ(response->body, "target=/echo?a%20b=c%26d%3De%2F%C3%A9&x=1");
  // Header names are looked up here in another case than they were set in, as HTTP treats them as
  // case-insensitive.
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
  // The port stays 0 from the initialisation, so bind takes a free one; getsockname then writes it
  // into addr for the URL.
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 8), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string url =
      "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/slow?token=SECRET";

  async::Runtime rt(2);
  auto client = client_with_timeout(std::chrono::milliseconds(300));
  auto response = get(rt, client, net::Request{url, {{"key", "SECRET2"}}, {}});
  ::close(fd);
  ASSERT_FALSE(response);
  std::string text = response.error().full_text();
  EXPECT_NE(text.find("timed out"), std::string::npos) << text;
  // One search covers both values, the token in the URL and the key in the query list, since
  // SECRET2 contains SECRET.
  EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
}

// Once the status line has arrived there is a response, even when its body does not arrive
// whole: the callers decide what an unreadable body means for them.
TEST(Http, BodiesThatDoNotArriveWholeComeWithTheirStatusAndABodyError) {
  FakeServer fake;
  // This body is sent with its length known up front; the chunked one below announces none, so
  // there the limit can only be noticed while data arrives.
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
  // The body promises 100 bytes and sends 5, so 95 remain; the next one promises 50 and sends 4,
  // so 46 remain.
  testing_support::RawServer cut_ok("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":");
  testing_support::RawServer cut_failure(
      "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 50\r\n\r\nbusy");
  async::Runtime rt(2);
  net::ClientOptions options;
  options.max_body_bytes = 2048;
  net::Client client(options);

  struct Case {
    std::string url;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {fake.url() + "/big", 200, "larger than 2048 bytes"},
      {fake.url() + "/chunked", 200, "larger than 2048 bytes"},
      {cut_ok.url() + "/x?token=SECRET", 200, "transfer closed with 95 bytes remaining"},
      {cut_failure.url() + "/x", 503, "transfer closed with 46 bytes remaining"},
  };
  for (const auto& c : cases) {
    auto response = get(rt, client, net::Request{c.url, {}, {}});
    // A body that fails is reported in body_error, beside the status, and not as a failed result.
    ASSERT_TRUE(response) << c.url << ": " << response.error().full_text();
    EXPECT_EQ(response->status, c.status) << c.url;
    ASSERT_TRUE(response->body_error) << c.url;
    EXPECT_NE(response->body_error->full_text().find(c.error), std::string::npos)
        << c.url << ": " << response->body_error->full_text();
    EXPECT_EQ(response->body_error->full_text().find("SECRET"), std::string::npos);
    EXPECT_EQ(response->text(), "") << c.url;  // an unreadable body reads as empty text
  }
  auto small = get(rt, client, net::Request{fake.url() + "/small", {}, {}});
  // A body under the limit, from the same client, shows that the limit alone does not cause a body
  // error.
  ASSERT_TRUE(small);
  EXPECT_FALSE(small->body_error);
  EXPECT_EQ(small->body.size(), 1000u);
}

// The default headers carry API keys: a redirect may move a request within its origin, but never
// take them to another host, another port or from https to http.
TEST(Http, RedirectsAreFollowedOnlyWithinTheOrigin) {
  // Handlers run on server threads while the test reads the list, so each access to it takes this
  // lock.
  std::mutex mutex;
  std::vector<std::string> elsewhere;  // what the other origins received
  FakeServer other;
  other.server.Get(".*", [&](const httplib::Request& q, httplib::Response& r) {
    std::lock_guard lock(mutex);
    elsewhere.push_back(q.path + " key=" + q.get_header_value("X-Key") +
                        " auth=" + q.get_header_value("Authorization"));
    r.set_content("stolen", "text/plain");
  });
  other.start();
  FakeServer fake;
  fake.server.Get("/to-other-port", [&](const httplib::Request&, httplib::Response& r) {
    r.set_redirect(other.url() + "/stolen");
  });
  fake.server.Get("/to-other-host", [&](const httplib::Request&, httplib::Response& r) {
    // The port is the same and only the host name differs, which must be enough to make it another
    // origin.
    r.set_redirect("http://localhost:" + std::to_string(fake.port()) + "/stolen");
  });
  fake.server.Get("/stolen", [&](const httplib::Request& q, httplib::Response&) {
    std::lock_guard lock(mutex);
    elsewhere.push_back(q.path + " key=" + q.get_header_value("X-Key"));
  });
  fake.server.Get("/moved", [](const httplib::Request&, httplib::Response& r) {
    r.set_redirect("/here", 301);
  });
  fake.server.Get("/here", [](const httplib::Request& q, httplib::Response& r) {
    r.set_content("key=" + q.get_header_value("X-Key"), "text/plain");
  });
  fake.start();
  async::Runtime rt(2);
  net::ClientOptions options;
  options.default_headers = {{"X-Key", "k-secret"}, {"Authorization", "Bearer t-secret"}};
  net::Client client(options);

  for (const char* path : {"/to-other-port", "/to-other-host"}) {
    auto response = get(rt, client, net::Request{fake.url() + path, {}, {}});
    ASSERT_TRUE(response) << path << ": " << response.error().full_text();
    // httplib's set_redirect answers 302 unless told otherwise; the client hands that response
    // back instead of following it.
    EXPECT_EQ(response->status, 302) << path;  // the redirect itself comes back
  }
  auto moved = get(rt, client, net::Request{fake.url() + "/moved", {}, {}});
  ASSERT_TRUE(moved) << moved.error().full_text();
  EXPECT_EQ(moved->status, 200);
  // The header is sent again after the redirect, because /here is on the same origin as /moved.
  EXPECT_EQ(moved->body, "key=k-secret");
  std::lock_guard lock(mutex);
  EXPECT_EQ(elsewhere, std::vector<std::string>{});
}

TEST(Http, SameOriginMeansSameSchemeHostAndPort) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // The host compares without regard to case and 443 is the default port of https, so the second
  // row matches. In the row with an @, the text before it is user information and the host is what
  // follows. A string that is no URL matches nothing.
  const Case cases[] = {
      {"https://api.example.com/v1?x=1", "https://api.example.com/v2/other", true},
      {"https://api.example.com/", "https://API.Example.com:443/x", true},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
      {"https://api.example.com/", "http://api.example.com/", false},
      {"https://api.example.com/", "https://api.example.com:8443/", false},
      {"https://api.example.com/", "https://evil.example.com/", false},
      {"http://127.0.0.1:8080/", "http://localhost:8080/", false},
      {"https://api.example.com/", "https://api.example.com@evil.example.com/", false},
      {"https://api.example.com/", "not a url", false},
  };
  for (const auto& c : cases) EXPECT_EQ(net::same_origin(c.a, c.b), c.same) << c.a << " vs " << c.b;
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
    // Raises peak to now unless another handler has already stored more. A failed exchange reloads
    // seen with the current peak, so the condition is judged afresh.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    // Holds each request open long enough for the others to arrive and be counted alongside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    --in_flight;
    r.set_content("ok", "text/plain");
  });
  fake.start();
  // Two threads carry ten requests, so a peak of 5 is out of reach if a waiting request occupies a
  // thread.
  async::Runtime rt(2);
  net::Client client(net::ClientOptions{});
  std::vector<std::future<util::Result<net::Response>>> results;
  for (int i = 0; i < 10; ++i) {
    // co_spawn starts the coroutine at once and the future only collects its result. All ten are
    // started before the first get, which would otherwise run them one after another.
    results.push_back(boost::asio::co_spawn(rt.executor(),
                                            client.get(net::Request{fake.url() + "/slow", {}, {}}),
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
  // A code without a known reason phrase gives the bare number, with no trailing space.
  EXPECT_EQ(net::status_line(599), "599");
  EXPECT_EQ(net::percent_encode("^GSPC"), "%5EGSPC");
  EXPECT_EQ(net::percent_encode("A/B?c#d"), "A%2FB%3Fc%23d");
  EXPECT_EQ(net::percent_encode("BTC-USD.x_~"), "BTC-USD.x_~");
  // An empty query adds no question mark.
  EXPECT_EQ(net::with_query("http://h/p", {}), "http://h/p");
  EXPECT_EQ(net::with_query("http://h/p", {{"a", "1"}, {"b", "x y"}}), "http://h/p?a=1&b=x%20y");
}

TEST(Http, InvalidUtf8BodyIsReplacedInText) {
  // The byte FF cannot occur in UTF-8, so it becomes U+FFFD, whose encoding is EF BF BD; the text
  // around it is kept.
  EXPECT_EQ(net::Response::to_text("ok\xff!"), "ok\xEF\xBF\xBD!");
}
