// Saving changes into the file on disk: read again at the moment of saving, written through
// symbolic links, private and atomic, and never over a file that could not be kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/changes.hpp"
#include "support/process.hpp"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

class SaveChanges : public testing::Test {
 protected:
  fs::path write(const std::string& name, std::string_view text) {
    return dir_.write(name, std::string(text));
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }
  fs::path at(const std::string& name) const { return fs::path(dir_.path()) / name; }

  testing_support::TempDir dir_;
};

config::Config with_theme(config::Config c, std::string preset) {
  c.theme = std::map<std::string, std::string>{{"preset", std::move(preset)}};
  return c;
}

TEST_F(SaveChanges, TwoInstancesKeepEachOthersChanges) {
  const fs::path path = write("config.toml", "# shared\nsource = \"yahoo\"\n");
  const config::Config started;  // both instances loaded the same file
  config::Config base;
  base.source = "yahoo";

  // A saves a key; B, started before, then saves only its theme.
  config::Config a = base;
  a.keys["finnhub"] = "fh-from-a";
  ASSERT_TRUE(config::save_changes(path, config::changes_between(base, a), a));
  const config::Config b = with_theme(base, "nord");
  const auto saved = config::save_changes(path, config::changes_between(base, b), b);
  ASSERT_TRUE(saved) << saved.error().full_text();

  EXPECT_EQ(read(path),
            "# shared\nsource = \"yahoo\"\n\n[keys]\nfinnhub = \"fh-from-a\"\n\n[theme]\n"
            "preset = \"nord\"\n");
  // What the file now holds, which is what it reads back as.
  config::Config both = with_theme(a, "nord");
  EXPECT_EQ(*saved, both);
  EXPECT_EQ(config::load_at(path).config, both);
  EXPECT_EQ(mode_of(path), 0600u);
}

TEST_F(SaveChanges, WithoutAFileTheWholeConfigurationIsWritten) {
  const fs::path path = at("new/dir/config.toml");
  config::Config whole;
  whole.source = "yahoo";
  whole.watchlist = {"TSLA"};
  whole.every = 15;
  const auto saved =
      config::save_changes(path, config::changes_between({}, with_theme({}, "nord")), whole);
  ASSERT_TRUE(saved) << saved.error().full_text();
  EXPECT_EQ(*saved, whole);
  EXPECT_EQ(config::load_at(path).config, whole);
  EXPECT_EQ(mode_of(path), 0600u);
}

TEST_F(SaveChanges, WritesThroughSymbolicLinks) {
  config::Config whole;
  whole.every = 30;
  const config::Changes changes = config::changes_between({}, whole);
  struct Case {
    std::string name;
    std::function<fs::path()> make_link;  // returns the link's final target
  };
  const std::vector<Case> cases{
      {"to a file",
       [&] {
         const fs::path target = write("dotfiles/a.toml", "# mine\nevery = 5\n");
         fs::create_symlink(target, at("a-link.toml"));
         return target;
       }},
      {"relative, through a second link",
       [&] {
         const fs::path target = write("dotfiles/b.toml", "# mine\nevery = 5\n");
         fs::create_symlink("dotfiles/b.toml", at("b-middle.toml"));
         fs::create_symlink("b-middle.toml", at("b-link.toml"));
         return target;
       }},
      {"dangling, into a folder not made yet",
       [&] {
         const fs::path target = at("missing/dir/c.toml");
         fs::create_symlink(target, at("c-link.toml"));
         return target;
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const fs::path target = cases[i].make_link();
    const std::string link = std::string(1, static_cast<char>('a' + i)) + "-link.toml";
    const bool existed = fs::exists(target);
    ASSERT_TRUE(config::save_changes(at(link), changes, whole));
    EXPECT_TRUE(fs::is_symlink(at(link)));
    EXPECT_EQ(read(target), existed ? "# mine\nevery = 30\n" : "watchlist = []\nevery = 30\n");
    EXPECT_EQ(mode_of(target), 0600u);
    // No temporary or lock file left beside the target.
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
  }
}

TEST_F(SaveChanges, ALoopOfLinksIsAnErrorAndNothingIsReplaced) {
  fs::create_symlink(at("two.toml"), at("one.toml"));
  fs::create_symlink(at("one.toml"), at("two.toml"));
  const auto saved = config::save_changes(at("one.toml"), {}, config::Config{});
  ASSERT_FALSE(saved);
  EXPECT_THAT(saved.error().full_text(), HasSubstr("write failed: "));
  EXPECT_TRUE(fs::is_symlink(at("one.toml")));
}

TEST_F(SaveChanges, AnUnusableFileIsKeptBesideOrNothingIsWritten) {
  config::Config whole;
  whole.every = 30;

  // Broken TOML is copied to .bak byte for byte, then replaced.
  const std::string broken = "every = [\n# half written";
  const fs::path path = write("broken.toml", broken);
  ASSERT_TRUE(config::save_changes(path, {}, whole));
  EXPECT_EQ(read(at("broken.toml.bak")), broken);
  EXPECT_EQ(config::load_at(path).config, whole);

  // A file too large to read cannot be kept: the save says what to do and writes nothing.
  const std::string huge(2 << 20, '#');
  const fs::path big = write("big.toml", huge);
  const auto refused = config::save_changes(big, {}, whole);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().full_text(),
            big.string() +
                " cannot be used and could not be copied to big.toml.bak (read failed: file "
                "larger than 1048576 bytes); move it away or repair it, then save again");
  EXPECT_EQ(read(big), huge);
  EXPECT_FALSE(fs::exists(at("big.toml.bak")));

  // A folder where the file should be.
  fs::create_directories(at("folder.toml"));
  const auto folder = config::save_changes(at("folder.toml"), {}, whole);
  ASSERT_FALSE(folder);
  EXPECT_THAT(folder.error().full_text(), HasSubstr("move it away or repair it"));
  EXPECT_TRUE(fs::is_directory(at("folder.toml")));
}

TEST_F(SaveChanges, SavesAtTheSameMomentEachKeepTheirChange) {
  const fs::path path = write("config.toml", "# shared\n[keybindings]\n");
  // Two instances, each saving its own keys one at a time while the other does too: every
  // save reads the file under the lock, so none is lost.
  constexpr int ROUNDS = 60;
  const auto instance = [&](std::string name) {
    for (int round = 0; round < ROUNDS; ++round) {
      const config::SettingName key{"keybindings", name + std::to_string(round)};
      const config::Changes changes{{key, config::SettingValue(std::string("x"))}};
      const auto saved = config::save_changes(path, changes, config::Config{});
      EXPECT_TRUE(saved) << saved.error().full_text();
    }
  };
  std::thread a(instance, "a");
  std::thread b(instance, "b");
  a.join();
  b.join();
  const auto loaded = config::load_at(path);
  ASSERT_TRUE(loaded.config.keybindings);
  EXPECT_EQ(loaded.config.keybindings->size(), 2u * ROUNDS);
  EXPECT_FALSE(fs::exists(at(".config.toml.lock")));
}

TEST_F(SaveChanges, FilesTheUserProtectedStayAsTheyAre) {
  config::Config whole;
  whole.every = 30;
  const config::Changes changes = config::changes_between({}, whole);

  // Read-only: refused, whoever runs the program, and left read-only.
  const fs::path locked = write("locked.toml", "every = 5\n");
  ::chmod(locked.c_str(), 0444);
  const auto refused = config::save_changes(locked, changes, whole);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().full_text(), "the file is read-only");
  EXPECT_EQ(read(locked), "every = 5\n");
  EXPECT_EQ(mode_of(locked), 0444u);

  // A hard link keeps seeing the file: it is written through its own inode.
  const fs::path linked = write("linked.toml", "# mine\nevery = 5\n");
  fs::create_hard_link(linked, at("dotfiles-copy.toml"));
  ASSERT_TRUE(config::save_changes(linked, changes, whole));
  EXPECT_EQ(read(linked), "# mine\nevery = 30\n");
  EXPECT_EQ(read(at("dotfiles-copy.toml")), "# mine\nevery = 30\n");
  EXPECT_EQ(fs::hard_link_count(linked), 2u);

  // A backup the user keeps under the program's name is not replaced: the next free name is
  // taken, and the save says which.
  const fs::path broken = write("broken.toml", "every = [\n");
  write("broken.toml.bak", "mine");
  write("broken.toml.bak.1", "mine too");
  const auto saved = config::save_edit(
      broken, [](const config::Config&) { return config::Changes{}; }, whole);
  ASSERT_TRUE(saved) << saved.error().full_text();
  EXPECT_EQ(saved->backup, at("broken.toml.bak.2"));
  EXPECT_EQ(read(at("broken.toml.bak.2")), "every = [\n");
  EXPECT_EQ(read(at("broken.toml.bak")), "mine");
  EXPECT_EQ(read(at("broken.toml.bak.1")), "mine too");
}

TEST_F(SaveChanges, AnEditIsMadeOnTheFileAsItIsWhenSaving) {
  const fs::path path = write("config.toml", "every = 5\n");
  config::Config seen;
  const auto saved = config::save_edit(
      path,
      [&](const config::Config& on_disk) {
        seen = on_disk;
        config::Config next = on_disk;
        next.every = *on_disk.every * 2;
        return config::changes_between(on_disk, next);
      },
      config::Config{});
  ASSERT_TRUE(saved) << saved.error().full_text();
  EXPECT_EQ(seen.every, 5u);
  EXPECT_EQ(saved->config.every, 10u);
  EXPECT_EQ(saved->backup, std::nullopt);
  EXPECT_EQ(read(path), "every = 10\n");
}

}  // namespace
