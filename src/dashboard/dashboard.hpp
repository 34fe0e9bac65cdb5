#pragma once
// The interactive road of start-up: the background tasks, the terminal and the dashboard loop.

#include "config/config.hpp"
#include "config/resolved/resolved.hpp"
#include "source/source.hpp"
#include "util/error.hpp"

namespace async {
class Runtime;
}

namespace dashboard {

// Starts the poller and the news worker on `runtime`, takes the terminal and runs the dashboard
// until the user quits. The terminal is restored before this returns, on every path, so the
// caller may print the error at once. Everything made here is gone when it returns; the runtime
// (and with it the two tasks) is the caller's to drop afterwards. The file is watched while the
// dashboard runs: its changes take effect, with `command_line` still winning.
util::Result<void> run(async::Runtime& runtime, const config::Loaded& loaded,
                       const config::CommandLine& command_line, const config::Resolved& resolved,
                       source::SharedSource source);

}  // namespace dashboard
