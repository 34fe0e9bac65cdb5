// The real program against the local chart server (AAPL at 227.55): an alert the price is past
// marks the row, says so in the footer, rings the bell once however many polls follow, and
// hands the text to the notify-send on PATH (a fake that records its arguments).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "e2e/chart_server.hpp"
#include "e2e/program_env.hpp"
#include "e2e/pty_program.hpp"
#include "support/deadline.hpp"
#include "support/paths.hpp"
#include "support/process.hpp"
#include "support/read_file.hpp"

namespace {

using e2e::ChartServer;
using e2e::PtyProgram;
using testing_support::read_file;

struct AlertCase {
  const char* name;
  const char* ui;
  int bells;
};

}  // namespace

TEST(AlertsProgram, AHeldAlertIsMarkedAnnouncedRungOnceAndNotified) {
  for (const AlertCase& c : {AlertCase{"bell on", "", 1}, {"bell off", "bell = false\n", 0}}) {
    SCOPED_TRACE(c.name);
    ChartServer server;
    testing_support::TempDir home;
    home.write(".config/ostrel-tui/config.toml",
               std::string("every = 2\nwatchlist = [\"AAPL\"]\n") + "[ui]\n" + c.ui +
                   "[alerts]\nAAPL = { above = 200 }\n");
    const std::string log = home.path() + "/notified";
    const std::string fake = home.write(
        "bin/notify-send",
        "#!/bin/sh\nfor a in \"$@\"; do printf '<%s>\\n' \"$a\"; done >> '" + log + "'\n");
    ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
    auto env = e2e::program_env(home.path(), server.url());
    env["PATH"] = home.path() + "/bin:/usr/bin:/bin";

    PtyProgram program(100, 30);
    ASSERT_TRUE(program.start(testing_support::program_binary(), {}, env));
    EXPECT_TRUE(program.wait_for_text("alert: AAPL above 200: 227.55")) << program.text();
    EXPECT_NE(program.text().find("AAPL !"), std::string::npos) << program.text();
    // Two more poll cycles with the price still past the limit: no second bell or notification.
    const auto cycles = [&] {
      const auto asked = server.requested();
      return std::count(asked.begin(), asked.end(), "AAPL") >= 3;
    };
    EXPECT_TRUE(program.wait_until([&](const std::string&) { return cycles(); }));
    program.wait_until([](const std::string&) { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(program.bells(), c.bells);
    EXPECT_TRUE(testing_support::wait_until([&] { return std::filesystem::exists(log); }));
    EXPECT_EQ(read_file(log), "<alert: AAPL above 200: 227.55>\n");

    program.type("q");
    EXPECT_EQ(program.wait_exit(), 0);
  }
}
