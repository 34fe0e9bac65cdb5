// The Finnhub quote reply.

#include "source/finnhub.hpp"

#include "check.hpp"
#include "source/http.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto document = util::json::parse(fuzz::text_of(data, size));
  if (!document) return 0;
  const std::function<source::finnhub::FhQuote(const util::json::Value&)> read =
      source::finnhub::read_quote;
  auto quote = source::http::decode_as(document->root(), "finnhub", read);
  if (!quote) return 0;
  // A quote is read only from an object; anything else is a reading error.
  FUZZ_CHECK(document->root().is_object());
  return 0;
}
