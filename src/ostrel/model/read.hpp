#pragma once
// Readers for the service's answers. Unknown members are skipped at every level and absent
// members take their defaults, but the rest is strict: a member of the wrong JSON type, a null
// outside the optional members, a fractional number in an integer member or an article without
// `original` fails the whole answer, so no part of a doubtful page is ever stored.

#include <string>
#include <vector>

#include "ostrel/model/records.hpp"
#include "util/error.hpp"

namespace ostrel {

util::Result<NewsPage> read_news_page(const std::string& body);
// The trending answer: a bare array of articles.
util::Result<std::vector<Article>> read_articles(const std::string& body);
util::Result<SentimentSummary> read_sentiment_summary(const std::string& body);
util::Result<InsiderSummary> read_insider_summary(const std::string& body);
util::Result<ErrorBody> read_error_body(const std::string& body);

// The reader for each answer type, for code that is generic over the answer.
template <class T>
util::Result<T> read_answer(const std::string& body);
template <>
inline util::Result<NewsPage> read_answer<NewsPage>(const std::string& body) {
  return read_news_page(body);
}
template <>
inline util::Result<std::vector<Article>> read_answer<std::vector<Article>>(
    const std::string& body) {
  return read_articles(body);
}
template <>
inline util::Result<SentimentSummary> read_answer<SentimentSummary>(const std::string& body) {
  return read_sentiment_summary(body);
}
template <>
inline util::Result<InsiderSummary> read_answer<InsiderSummary>(const std::string& body) {
  return read_insider_summary(body);
}

}  // namespace ostrel
