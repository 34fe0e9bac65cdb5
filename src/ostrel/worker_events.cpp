/*
 * Turns a failed request into the event for its kind of page; only first-page failures carry a
 * retry rule.
 */
#include "ostrel/worker_events.hpp"

#include "ostrel/answer_error.hpp"
#include "ostrel/retry_rule.hpp"

namespace ostrel {

poller::SourceEvent error_event(std::string key, const util::Error& error, bool append) {
  std::string text = error.full_text();
  if (append) {
    // The whole error chain is searched, so the phrase may sit in a cause.
    const bool limit = text.find("archive limit") != std::string::npos;
    return poller::MoreError{std::move(key), std::move(text), limit, is_key_rejection(error)};
  }
  return poller::FeedError{std::move(key), std::move(text), is_key_rejection(error),
                           retry_rule(error)};
}

bool send_error(const poller::EventSender& events, std::string key, std::string message) {
  // The retry stays at its default, Manual.
  return events.send(poller::FeedError{std::move(key), std::move(message)});
}

}  // namespace ostrel
