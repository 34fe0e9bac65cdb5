// The news service's answers (news pages, trending articles, sentiment and insider summaries,
// error bodies) and the decimal figures its insider filings carry as text. The readers promise
// no more than an error value for any body, which the sanitizers and an escaping exception check.

#include "check.hpp"
#include "ostrel/model/money.hpp"
#include "ostrel/model/read.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(fuzz::text_of(data, size));
  static_cast<void>(ostrel::read_news_page(body));
  static_cast<void>(ostrel::read_articles(body));
  static_cast<void>(ostrel::read_sentiment_summary(body));
  static_cast<void>(ostrel::read_insider_summary(body));
  static_cast<void>(ostrel::read_error_body(body));
  // Money and share figures are shown as they came when they are not numbers; either way a
  // figure never comes out empty from text that was not.
  if (size <= 64 && !body.empty()) {
    FUZZ_CHECK(!ostrel::fmt_usd(body).empty());
    FUZZ_CHECK(!ostrel::fmt_shares(body).empty());
  }
  return 0;
}
