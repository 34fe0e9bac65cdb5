#pragma once
// The news worker: takes the application's commands one at a time, asks the service and answers
// with Feed, FeedError or MoreError events. The client lives inside it.

#include <optional>
#include <string>

#include "async/channel.hpp"
#include "async/runtime.hpp"
#include "ostrel/cmd.hpp"
#include "poller/events/source_event.hpp"

namespace ostrel {

// Runs until the command channel closes or the application stops taking events.
async::Task<void> run(std::optional<std::string> api_key, async::Receiver<Cmd> commands,
                      poller::EventSender events);

}  // namespace ostrel
