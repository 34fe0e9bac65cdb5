#pragma once
// How the news worker reports failures to the application.

#include <string>
#include <string_view>

#include "poller/events/source_event.hpp"
#include "util/error.hpp"

namespace ostrel {

inline constexpr std::string_view NO_KEY_MESSAGE = "no Ostrel API key configured";

// A failed first page becomes a FeedError; a failed further page (`append`) a MoreError, flagged
// as the plan's limit when the text says "archive limit".
poller::SourceEvent error_event(std::string key, const util::Error& error, bool append);

// Sends a FeedError; false when the application is gone.
bool send_error(const poller::EventSender& events, std::string key, std::string message);

}  // namespace ostrel
