/*
 * Flattens an error and its causes, outermost first, into a list or one line, and puts system
 * error numbers into words.
 */
#include "util/error.hpp"

#include <cstring>

namespace util {

std::vector<std::string> Error::chain() const {
  std::vector<std::string> out;
  for (const Error* e = this; e != nullptr; e = e->cause()) out.push_back(e->message());
  return out;
}

std::string Error::full_text() const {
  std::string out = message_;
  for (const Error* e = cause(); e != nullptr; e = e->cause()) {
    out += ": ";
    out += e->message();
  }
  return out;
}

Error os_error(int code) {
  // A later strerror call may overwrite its text, so it is copied at once.
  return Error(std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")");
}

}  // namespace util
