// The watch sees the ways a configuration file changes on disk (an editor's write and rename,
// a write in place, a removal) and ignores the rest of its folder.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "config/watch.hpp"
#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits up to `limit` for `count` to reach `at_least`.
bool reaches(const std::atomic<int>& count, int at_least, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (count.load() < at_least) {
    // The count is tested before the clock, so a count already reached gives true even with a
    // limit of zero.
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

void write(const fs::path& path, const std::string& text) {
  // Opening truncates the file, and the temporary stream closes at the end of the statement, so
  // the whole text is handed to the system before this returns.
  std::ofstream(path, std::ios::binary) << text;
}

struct WatchCase {
  const char* name;
  std::function<void(const fs::path& file)> change;
  bool seen;
};

TEST(FileWatch, SeesTheFileChangeHoweverItIsWrittenAndNothingElse) {
  const std::vector<WatchCase> cases{
      {"an editor writes a new file and renames it over",
       [](const fs::path& file) {
         // The new file lies in the same folder, so the rename stays within one file system and
         // puts a different file under the watched name.
         write(file.parent_path() / ".config.toml.swp", "every = 30\n");
         fs::rename(file.parent_path() / ".config.toml.swp", file);
       },
       true},
      {"written in place", [](const fs::path& file) { write(file, "every = 30\n"); }, true},
      {"removed", [](const fs::path& file) { fs::remove(file); }, true},
      {"another file of the folder",
       [](const fs::path& file) { write(file.parent_path() / "notes.txt", "x"); }, false},
  };
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path file = dir.write("config.toml", "every = 15\n");
    // Declared before the watch, so it is destroyed after it and the callback's reference stays
    // valid; atomic, as the callback may run on another thread while the test polls.
    std::atomic<int> calls{0};
    auto watch = config::FileWatch::start(
        file, [&] { ++calls; }, 20ms);
    ASSERT_TRUE(watch) << watch.error().full_text();
    c.change(file);
    if (c.seen) {
      EXPECT_TRUE(reaches(calls, 1, 5s));
      // Five times the 20ms given to the watch, so a second call for the same change has time to
      // show.
      std::this_thread::sleep_for(100ms);
      EXPECT_EQ(calls.load(), 1);  // one call for the burst
    } else {
      // There is no event to wait for when no call is expected, so the full time has to pass
      // before the count means anything.
      std::this_thread::sleep_for(200ms);
      EXPECT_EQ(calls.load(), 0);
    }
  }
}

TEST(FileWatch, FollowsASymbolicLinkToTheFileItNames) {
  testing_support::TempDir dir;
  const fs::path target = dir.write("dotfiles/ostrel.toml", "every = 15\n");
  // The link and its target lie in different folders: writing the target changes nothing in
  // `config`, so watching only the link's folder would miss it.
  fs::create_directories(fs::path(dir.path()) / "config");
  const fs::path link = fs::path(dir.path()) / "config" / "config.toml";
  fs::create_symlink(target, link);
  std::atomic<int> calls{0};
  auto watch = config::FileWatch::start(
      link, [&] { ++calls; }, 20ms);
  ASSERT_TRUE(watch) << watch.error().full_text();
  write(target, "every = 30\n");
  EXPECT_TRUE(reaches(calls, 1, 5s));
}

TEST(FileWatch, AFolderThatDoesNotExistCannotBeWatched) {
  testing_support::TempDir dir;
  auto watch = config::FileWatch::start(
      fs::path(dir.path()) / "missing" / "config.toml", [] {}, 20ms);
  // Stops the test here on success, because the next line reads the error, which only a failed
  // start has.
  ASSERT_FALSE(watch);
  EXPECT_NE(watch.error().full_text().find("cannot watch"), std::string::npos);
}

}  // namespace
