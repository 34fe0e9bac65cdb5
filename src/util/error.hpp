#pragma once
// An error is a message plus an optional cause, itself an error. Wherever an error is shown,
// the chain is written outermost first, joined with ": ".

#include <expected>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace util {

class Error {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, Error cause)
      : message_(std::move(message)), cause_(std::make_shared<const Error>(std::move(cause))) {}

  const std::string& message() const { return message_; }
  // The next error down the chain, or null.
  const Error* cause() const { return cause_.get(); }
  // Every message of the chain, outermost first.
  std::vector<std::string> chain() const;
  // The whole chain joined with ": ".
  std::string full_text() const;

  // Wraps this error as the cause of a new outer error.
  Error context(std::string outer) const& { return Error(std::move(outer), *this); }

 private:
  std::string message_;
  std::shared_ptr<const Error> cause_;
};

template <class T>
using Result = std::expected<T, Error>;

// A system error number in words: "No space left on device (os error 28)".
Error os_error(int code);

inline std::unexpected<Error> fail(std::string message) {
  return std::unexpected<Error>(Error(std::move(message)));
}
inline std::unexpected<Error> fail(std::string message, Error cause) {
  return std::unexpected<Error>(Error(std::move(message), std::move(cause)));
}

}  // namespace util
