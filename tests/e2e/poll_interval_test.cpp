// The real program with the longest poll intervals the command line or the file can give: a
// wait too long for a timer once overflowed and the poller fetched without pause. Measured by
// the requests the chart server receives.

#include <gtest/gtest.h>

#include <thread>

#include "e2e/chart_server.hpp"
#include "e2e/program_env.hpp"
#include "e2e/pty_program.hpp"
#include "support/env.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"

namespace {

using namespace std::chrono_literals;

using e2e::ChartServer;

TEST(PollInterval, TheLongestIntervalsFetchOncePerInterval) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string file;
  };
  const std::vector<Case> cases{
      {"the longest accepted, from the command line", {"--every", "604800"}, ""},
      {"refused on the command line (the default applies)", {"--every", "9300000000"}, ""},
      {"refused in the file", {}, "every = 9300000000\n"},
      {"past what a signed 64-bit number holds", {"--every", "18446744073709551615"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartServer server;
    testing_support::TempDir home;
    home.write(".config/ostrel-tui/config.toml", "watchlist = [\"AAPL\"]\n" + c.file);
    e2e::PtyProgram program{100, 30};
    ASSERT_TRUE(program.start(testing_support::program_binary(), c.args,
                              e2e::program_env(home.path(), server.url())));
    ASSERT_TRUE(program.wait_for_text("227.55")) << program.text();
    // Long enough for a storm to show (it made dozens of requests a second).
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(server.requested().size(), 1u);
    program.type("q");
    program.wait_exit();
  }
}

}  // namespace
