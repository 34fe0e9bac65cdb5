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

}  // namespace
