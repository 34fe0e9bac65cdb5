/*
 * Checks which failures are retried and when: after a growing or a stated wait, or not on their
 * own at all. Errors for HTTP statuses are made by answer_error from a small response, others by
 * hand, and retry_rule then has only the error to judge by. The last test follows the same
 * decision into the event that the worker sends.
 */
#include "ostrel/retry_rule.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/http.hpp"
#include "ostrel/answer_error.hpp"
#include "ostrel/worker_events.hpp"

namespace {

using Kind = poller::Retry::Kind;
using std::chrono::seconds;

// 2015-10-21T07:28:00Z
const std::chrono::system_clock::time_point kNow{seconds{1445412480}};

// The status must be one that answer_error treats as a failure, because its result is dereferenced
// without a check. Passing the fixed clock gives a Retry-After date the same wait on each run.
util::Error answer(int status, std::optional<std::string> retry_after = std::nullopt) {
  net::Response response;
  response.status = status;
  if (retry_after) response.headers.emplace_back("Retry-After", *retry_after);
  return *ostrel::answer_error(response, "key", kNow);
}

TEST(RetryRule, OnlyPassingFailuresComeBackOnTheirOwn) {
  struct Case {
    const char* what;
    util::Error error;
    std::string text_start;
    poller::Retry retry;
  };
  // For status 429 the wait comes from the header: 07:29:30 minus the clock's 07:28:00 is 90 s,
  // and a date equal to the clock gives 0 s. A missing or unreadable header falls back to 60 s. An
  // empty pair of braces is the default Retry, expected for failures that would repeat unchanged,
  // such as a refused key.
  const Case cases[] = {
      {"no answer",
       util::Error("request failed", util::Error("Connection refused")),
       "request failed: Connection refused",
       {Kind::Backoff, {}}},
      {"500", answer(500), "Ostrel API 500 Internal Server Error", {Kind::Backoff, {}}},
      {"503", answer(503), "Ostrel API 503 Service Unavailable", {Kind::Backoff, {}}},
      {"429 in seconds",
       answer(429, "17"),
       "Ostrel rate limit hit, retry in 17s",
       {Kind::After, seconds{17}}},
      {"429 as a date",
       answer(429, "Wed, 21 Oct 2015 07:29:30 GMT"),
       "Ostrel rate limit hit, retry in 90s",
       {Kind::After, seconds{90}}},
      {"429 with a date past",
       answer(429, "Wed, 21 Oct 2015 07:28:00 GMT"),
       "Ostrel rate limit hit, retry in 0s",
       {Kind::After, seconds{0}}},
      {"429 with neither",
       answer(429, "later"),
       "Ostrel rate limit hit, retry in 60s",
       {Kind::After, seconds{60}}},
      {"429 without",
       answer(429),
       "Ostrel rate limit hit, retry in 60s",
       {Kind::After, seconds{60}}},
      {"401", answer(401), "invalid Ostrel API key", {}},
      {"403", answer(403), "Ostrel API 403 Forbidden", {}},
      {"404", answer(404), "Ostrel API 404 Not Found", {}},
      {"400", answer(400), "Ostrel API 400 Bad Request", {}},
      {"undecodable",
       util::Error("bad JSON from Ostrel", util::Error("expected object")),
       "bad JSON from Ostrel",
       {}},
      {"no key", util::Error(std::string(ostrel::NO_KEY_MESSAGE)), "no Ostrel API key", {}},
  };
  // Only the start of the text is compared, since a message may go on after it.
  for (const Case& c : cases) {
    EXPECT_TRUE(c.error.full_text().starts_with(c.text_start))
        << c.what << ": " << c.error.full_text();
    EXPECT_EQ(ostrel::retry_rule(c.error), c.retry) << c.what;
  }
}

TEST(RetryRule, TheFeedErrorCarriesIt) {
  const auto event = ostrel::error_event("AAPL", answer(429, "30"), false);
  // get_if gives null for any other variant, so this also checks that append set to false produces
  // a FeedError.
  const auto* error = std::get_if<poller::FeedError>(&event);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->retry, (poller::Retry{Kind::After, seconds{30}}));
}

}  // namespace
