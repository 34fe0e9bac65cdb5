/*
 * Drives the client against local servers and checks both what it sends and how it reports each
 * answer. A fake service records requests or picks a reply by the symbol in the path, while a raw
 * server sends replies that stop in mid-body. The client takes its address from OSTREL_API_URL
 * when it is created, so a test prepares the server or the variable first and builds the client
 * after. Failures are mostly compared as full text, which joins an error's message and its cause
 * with a colon.
 */
#include "ostrel/client.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fake_service.hpp"
#include "ostrel/model/endpoints.hpp"
#include "support/raw_server.hpp"

namespace {

using namespace ostrel;
using ostrel_test::FakeService;

// Also written out in the ECHO reply below, so both must change together.
constexpr const char* KEY = "k-secret-123";

// A port that was free a moment ago and on which nothing listens.
int unused_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed port asks the system to pick a free one, which getsockname then reads back in
  // network byte order.
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(fd);
  return ntohs(address.sin_port);
}

class ClientTest : public FakeService {
 protected:
  Client client() {
    auto made = Client::create(KEY);
    EXPECT_TRUE(made);
    return std::move(*made);
  }
};

TEST_F(ClientTest, SendsQueryPairsInOrderWithTheBearerKey) {
  server.server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) {
    log.add(q);
    json(r, 200, "{}");
  });
  start();
  Client c = client();

  // The cursor holds a space, `&` and `=`; if sent unescaped, the server would see an extra pair
  // `x=y`.
  ASSERT_TRUE(block_on(c.news("AAPL", "c 1&x=y", 50, 7)));
  // Without a symbol the client puts `collapse=story` ahead of the other pairs; with one it does
  // not.
  ASSERT_TRUE(block_on(c.news(std::nullopt, std::nullopt, std::nullopt, std::nullopt)));
  ASSERT_TRUE(block_on(c.news(std::nullopt, "c2", 20, std::nullopt)));
  ASSERT_TRUE(block_on(c.insider_news("BRK.B", std::nullopt, 20, 10)));
  ASSERT_TRUE(block_on(c.sentiment("AAPL")));
  ASSERT_TRUE(block_on(c.insider_summary("^GSPC")));

  const auto seen = log.all();
  ASSERT_EQ(seen.size(), 6u);
  using P = net::Pairs;
  EXPECT_EQ(seen[0].path, "/api/news/");
  EXPECT_EQ(
      seen[0].query,
      (P{{"symbol", "AAPL"}, {"cursor", "c 1&x=y"}, {"page_size", "50"}, {"min_relevance", "7"}}));
  EXPECT_EQ(seen[1].query, (P{{"collapse", "story"}}));
  EXPECT_EQ(seen[2].query, (P{{"collapse", "story"}, {"cursor", "c2"}, {"page_size", "20"}}));
  EXPECT_EQ(seen[3].path, "/api/news/insider/");
  EXPECT_EQ(seen[3].query, (P{{"symbol", "BRK.B"}, {"page_size", "20"}, {"min_relevance", "10"}}));
  EXPECT_EQ(seen[4].path, "/api/symbols/AAPL/sentiment-summary/");
  EXPECT_TRUE(seen[4].query.empty());
  EXPECT_EQ(seen[5].path, "/api/symbols/^GSPC/insider-summary/");
  for (const auto& r : seen) {
    EXPECT_EQ(r.authorization, std::string("Bearer ") + KEY);
    // Spelled out in full, so a change of the client's user agent has to be made here too.
    EXPECT_EQ(r.user_agent, "ostrel-tui/0.11.0");
  }
}

// A blank or unset variable gives the built-in origin. That origin must have no final slash,
// because the request paths begin with one.
TEST_F(ClientTest, BaseUrlFromEnvironmentWhenNotBlank) {
  env.set("OSTREL_API_URL", " \t ");
  EXPECT_EQ(client().base_url(), API_ORIGIN);
  env.unset("OSTREL_API_URL");
  EXPECT_EQ(client().base_url(), API_ORIGIN);
  env.set("OSTREL_API_URL", "http://mirror.test:8080 ");
  EXPECT_EQ(client().base_url(), "http://mirror.test:8080 ");  // used as given
  EXPECT_TRUE(API_ORIGIN.starts_with("https://"));
  EXPECT_FALSE(API_ORIGIN.ends_with("/"));
}

// A line break in the key would end the Authorization header and begin another, so such a key is
// refused when the client is created, before any request.
TEST_F(ClientTest, KeyThatCannotBeAHeaderIsRefused) {
  EXPECT_FALSE(Client::create("abc\r\nX-Evil: 1"));
  EXPECT_TRUE(Client::create("abc-DEF_123"));
}

// Once an answer's status has arrived, a body that breaks off is a reading failure: on a success
// it is bad JSON, on any other status the body counts as empty.
TEST_F(ClientTest, BodiesCutShortAreReadingFailuresNotFailedRequests) {
  struct Case {
    std::string reply;
    std::string text;
  };
  // Both replies promise 100 bytes. The first sends the 9 of `{"total":`, leaving 91; the second's
  // partial detail is dropped, so nothing follows the colon.
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"total\":",
       "bad JSON from Ostrel: transfer closed with 91 bytes remaining to read"},
      {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 100\r\n\r\n{\"detail\":\"over",
       "Ostrel API 500 Internal Server Error: "},
  };
  for (const auto& c : cases) {
    testing_support::RawServer raw(c.reply);
    env.set("OSTREL_API_URL", raw.url());
    auto result = block_on(client().sentiment("AAPL"));
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(result.error().full_text(), c.text);
  }
}

TEST_F(ClientTest, TransportFailureIsRequestFailed) {
  env.set("OSTREL_API_URL", "http://127.0.0.1:" + std::to_string(unused_port()));
  auto result = block_on(client().sentiment("AAPL"));
  ASSERT_FALSE(result);
  // The outer message stays fixed and the transport's reason is its cause; neither may contain the
  // key.
  EXPECT_EQ(result.error().message(), "request failed");
  ASSERT_NE(result.error().cause(), nullptr);
  EXPECT_EQ(result.error().full_text().find(KEY), std::string::npos);
}

TEST_F(ClientTest, EachStatusBecomesItsMessage) {
  const std::string long_text = std::string(100, 'x') + std::string(200, 'y');  // 300 characters
  // 119 letters and one `é` make 120 characters but 121 bytes, so cutting at 120 bytes would split
  // the `é`. LONG keeps its 100 `x` and the first 20 `y`.
  const std::string wide_text = std::string(119, 'a') + "éé" + "tail";          // 2-byte characters
  server.server.Get(R"(/api/symbols/(\w+)/sentiment-summary/)", [&](const httplib::Request& q,
                                                                    httplib::Response& r) {
    const std::string which = q.matches[1];
    if (which == "S401") return json(r, 401, R"({"detail":"Invalid token."})");
    if (which == "S429") return json(r, 429, "{}");
    if (which == "S429AFTER") {
      r.set_header("Retry-After", "17");
      return json(r, 429, "{}");
    }
    // This value is not a plain number, so the wait falls back to 60 seconds, as with a missing
    // header.
    if (which == "S429ODD") {
      r.set_header("Retry-After", "1\xc3\xa9");
      return json(r, 429, "{}");
    }
    if (which == "BADTYPE") return json(r, 200, R"({"total":1.5})");
    if (which == "NOTJSON") return json(r, 200, "<html>");
    // This reason replaces the usual text even though the body has a detail; the `quota` reason
    // below does not.
    if (which == "ARCHIVE")
      return json(r, 403, R"({"detail":"too old","extra":{"reason":"archive_horizon"}})");
    if (which == "DETAIL") return json(r, 403, R"({"detail":"Upgrade required"})");
    // `message` wins although it stands last, so the choice goes by name and not by position.
    if (which == "ORDER") return json(r, 404, R"({"error":"e","detail":"d","message":"m"})");
    if (which == "OTHERREASON")
      return json(r, 402, R"({"error":"pay","extra":{"reason":"quota"}})");
    if (which == "EMPTY") return json(r, 403, "");
    // The body has no member that is used as a message, so it is shown raw.
    if (which == "NOMEMBER") return json(r, 418, R"({"status":"teapot"})");
    if (which == "LONG") {
      r.status = 500;
      return r.set_content(long_text, "text/plain");
    }
    if (which == "WIDE") {
      r.status = 502;
      return r.set_content(wide_text, "text/plain");
    }
    if (which == "ECHO") return json(r, 400, R"({"detail":"bad key k-secret-123"})");
    json(r, 200, "{}");
  });
  start();
  Client c = client();

  struct Case {
    const char* symbol;
    std::string text;
  };
  const std::string site(SITE_HOST);
  const Case cases[] = {
      {"S401", "invalid Ostrel API key, press s to update it (free keys: " + site + ")"},
      {"S429", "Ostrel rate limit hit, retry in 60s (Free tier: 20/min, 100/day)"},
      {"S429AFTER", "Ostrel rate limit hit, retry in 17s (Free tier: 20/min, 100/day)"},
      {"S429ODD", "Ostrel rate limit hit, retry in 60s (Free tier: 20/min, 100/day)"},
      {"ARCHIVE", "plan archive limit · upgrade: " + site + "/pricing"},
      {"DETAIL", "Ostrel API 403 Forbidden: Upgrade required"},
      {"ORDER", "Ostrel API 404 Not Found: m"},
      {"OTHERREASON", "Ostrel API 402 Payment Required: pay"},
      {"EMPTY", "Ostrel API 403 Forbidden: "},
      {"NOMEMBER", std::string("Ostrel API 418 I'm a teapot: ") + R"({"status":"teapot"})"},
      {"LONG", "Ostrel API 500 Internal Server Error: " + long_text.substr(0, 120)},
      {"WIDE", "Ostrel API 502 Bad Gateway: " + std::string(119, 'a') + "é"},
      {"ECHO", "Ostrel API 400 Bad Request: bad key ***"},
  };
  for (const auto& expected : cases) {
    auto result = block_on(c.sentiment(expected.symbol));
    ASSERT_FALSE(result) << expected.symbol;
    EXPECT_EQ(result.error().full_text(), expected.text) << expected.symbol;
  }

  // A wrong member type and text that is not JSON share one message, with the specific reason as
  // its cause.
  for (const char* bad : {"BADTYPE", "NOTJSON"}) {
    auto result = block_on(c.sentiment(bad));
    ASSERT_FALSE(result) << bad;
    EXPECT_EQ(result.error().message(), "bad JSON from Ostrel") << bad;
    ASSERT_NE(result.error().cause(), nullptr) << bad;
    EXPECT_EQ(result.error().full_text().rfind("bad JSON from Ostrel: ", 0), 0u) << bad;
  }
  // An empty object is a valid answer that equals a default summary. The same client has just
  // handled the failures above, so they must not leave it unusable.
  auto fine = block_on(c.sentiment("FINE"));
  ASSERT_TRUE(fine);
  EXPECT_EQ(*fine, SentimentSummary{});
}

}  // namespace
