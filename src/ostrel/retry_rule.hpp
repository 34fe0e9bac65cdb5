#pragma once
// Which failures of a feed's first page heal by themselves, and when to look again.

#include "poller/events/source_event.hpp"
#include "util/error.hpp"

namespace ostrel {

// Transport failures and 5xx answers pass: try again after a growing pause. A 429 names its
// wait. Everything else (a rejected key, a 4xx, an undecodable answer) stays until the user
// refreshes or changes the key, since asking again would get the same answer.
poller::Retry retry_rule(const util::Error& error);

}  // namespace ostrel
