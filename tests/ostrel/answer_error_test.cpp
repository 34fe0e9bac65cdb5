#include "ostrel/answer_error.hpp"

#include <gtest/gtest.h>

#include "net/http.hpp"

namespace {

// The key is blanked out of every place the body repeats it, including keys that the blank
// itself spells ("*"), which once made the search find its own replacement forever.
TEST(AnswerError, BlanksEveryCopyOfTheKeyInTheBody) {
  struct Case {
    const char* key;
    const char* body;
    const char* detail;
  };
  const Case cases[] = {
      {"k-secret-123", "bad key k-secret-123", "bad key ***"},
      {"abc", "abcabc and abc", "****** and ***"},
      {"*", "bad key *", "bad key ***"},
      {"**", "** and **", "*** and ***"},
      {"***", "x *** y", "x *** y"},
      {"", "nothing to hide", "nothing to hide"},
  };
  for (const Case& c : cases) {
    net::Response response;
    response.status = 400;
    response.body = c.body;
    const auto error = ostrel::answer_error(response, c.key);
    ASSERT_TRUE(error) << c.key;
    EXPECT_EQ(error->full_text(), std::string("Ostrel API 400 Bad Request: ") + c.detail) << c.key;
  }
}

TEST(AnswerError, OnlyA401IsAKeyRejectionWhereverItSitsInTheChain) {
  for (int status : {401, 403, 429, 500}) {
    net::Response response;
    response.status = status;
    response.body = R"({"detail":"invalid key"})";
    const auto error = ostrel::answer_error(response, "k");
    ASSERT_TRUE(error) << status;
    EXPECT_EQ(ostrel::is_key_rejection(*error), status == 401) << status;
    EXPECT_EQ(ostrel::is_key_rejection(error->context("news page")), status == 401) << status;
  }
  EXPECT_FALSE(ostrel::is_key_rejection(util::Error("invalid Ostrel API key: bad header")));
}

}  // namespace
