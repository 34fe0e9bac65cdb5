// Desktop notifications go to the notify-send found on PATH (a fake here that records its
// arguments), with the text as one argument that no shell ever sees, and the child is reaped.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>

#include "app/app.hpp"
#include "support/deadline.hpp"
#include "support/env.hpp"
#include "support/process.hpp"
#include "support/read_file.hpp"

namespace {

using testing_support::read_file;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// Whether this process has a child, running or not yet reaped (without one, waitid fails with
// ECHILD; WNOWAIT leaves a finished one for its own reaper).
bool has_children() {
  siginfo_t info{};
  return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

}  // namespace

TEST(NotifyDesktop, TheTextIsOneArgumentAndNoShellSeesIt) {
  TempDir dir;
  const std::string log = dir.path() + "/argv";
  // Records its argument count, then each argument between markers; a second file proves that
  // no substitution in the text ran.
  const std::string fake =
      dir.write("bin/notify-send",
                "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '<%s>\\n' "
                "\"$a\"; done; } > '" +
                    log + ".part' && mv '" + log + ".part' '" + log + "'\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  ScopedEnv env;
  env.set("PATH", dir.path() + "/bin:/usr/bin:/bin");

  const std::string hostile = "alert: AAPL's \"above\" $(touch " + dir.path() + "/ran) `touch " +
                              dir.path() + "/ran`; * -- --urgency=critical";
  app::notify_desktop(hostile);
  ASSERT_TRUE(testing_support::wait_until([&] { return std::filesystem::exists(log); }));
  EXPECT_EQ(read_file(log), "1\n<" + hostile + ">\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/ran"));
  // The reaper thread collects the child: nothing is left behind.
  EXPECT_TRUE(testing_support::wait_until([] { return !has_children(); }));
}

TEST(NotifyDesktop, WithoutNotifySendNothingHappens) {
  TempDir dir;
  ScopedEnv env;
  env.set("PATH", dir.path());
  app::notify_desktop("alert: nobody listens");
  EXPECT_FALSE(has_children());
}
