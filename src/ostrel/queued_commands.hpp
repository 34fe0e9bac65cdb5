#pragma once
// Which queued commands the worker may skip. The application asks only for the feed on screen,
// so a newer request for the same kind of feed means the user has moved on from the older one.

#include <deque>
#include <optional>
#include <string>

#include "ostrel/cmd.hpp"

namespace ostrel {

// The feed key a command answers under; none for a command that fetches nothing.
std::optional<std::string> command_key(const Cmd& command);

// The key of `command` when a command `later` in the queue asks for another feed of the same
// view (news or trending after news or trending; insider after insider): `command` is skipped
// then. None when it must run.
std::optional<std::string> superseded_key(const Cmd& command, const std::deque<Cmd>& later);

}  // namespace ostrel
