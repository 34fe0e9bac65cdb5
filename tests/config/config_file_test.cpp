/*
 * Loads and saves real configuration files and compares the settings, warnings and error texts
 * that come back. A fixture gives each of its tests a new temporary directory and a captured
 * warning stream. Loading reports trouble in two ways: a file that can be used returns its
 * warnings with the settings, while an unusable one gives the defaults and one line on the stream.
 * Saving is checked by reading the file back, and its failures by showing that the old text is
 * still there. Some tests change the environment, directory permissions or process limits, which
 * are shared by the whole process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/config.hpp"
#include "config/guards.hpp"
#include "support/env.hpp"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// GoogleTest builds a new fixture object for each test, so neither the directory nor the captured
// text carries over from one test to the next.
class ConfigFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ostrel-config-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why it gets a writable string and
    // why dir_ is set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error_code these calls report trouble instead of throwing, so an error during
    // clean-up does not fail a test that passed.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Creates missing parent directories and writes the bytes unchanged. The temporary stream is
  // closed at the end of its statement, so the text is in the file before the path is returned.
  fs::path write(const std::string& name, std::string_view text) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Returns the raw bytes, or an empty string when the file cannot be opened.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Loads with the warning stream captured.
  config::Loaded load(const fs::path& path) {
    // Drops the text of the previous load, so that a test which loads several files compares only
    // the latest warning.
    diagnostics_.str("");
    return config::load_at(path, diagnostics_);
  }

  // Lists file names only and in no fixed order. A leftover temporary file would show up here as
  // an extra entry.
  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
    return out;
  }

  fs::path dir_;
  // Takes the place of the program's warning stream in the loads below.
  std::ostringstream diagnostics_;
};

// A Config that uses every field, with text that needs escaping.
config::Config full_config() {
  config::Config c;
  c.source = "alpaca";
  // The last symbol mixes non-ASCII letters, quotes, a backslash and a newline, so it survives a
  // round trip only if strings are escaped on writing and decoded on reading.
  c.watchlist = {"AAPL", "btc-usd", "Ünïcode \"quoted\" \\ back\nslash"};
  c.every = 30;
  c.range = "5d";
  c.interval = "15m";
  c.news_open = "original";
  c.keys = {{"finnhub", " abc "}, {"alpaca_key_id", "id"}, {"other service", "kept=as is"}};
  // Positional, like the chart settings below: a member added in the middle of the struct shifts
  // the values after it.
  c.ui = config::UiConfig{"news", "stacked", "market", "plain", 8, 3, 600, "price", false, false};
  c.chart = config::ChartConfig{
      "line", false,
      true,   10,
      50,     9,
      15,     std::vector<std::vector<std::string>>{{"1d", "5m"}, {}, {"2y", "1d", "x"}}};
  c.theme = std::map<std::string, std::string>{{"preset", "nord"}, {"up", "#00ff00"}};
  // A binding may be one string or a list, and the form is part of the value. A list with a single
  // key, as for up, must not come back as a plain string.
  c.keybindings =
      std::map<std::string, config::KeysSpec>{{"quit", std::string("x")},
                                              {"help", std::vector<std::string>{"f1", "?"}},
                                              {"up", std::vector<std::string>{"k"}}};
  // BRK.B contains a dot. Written without quotes, it would read as a table BRK with a key B.
  c.alerts = std::map<std::string, config::AlertEntry>{
      {"BRK.B", config::AlertEntry{{{"above", 512.25}, {"move_pct", 3.0}}}},
      {"BTC-USD", config::AlertEntry{{{"below", 0.5}}}}};
  return c;
}

}  // namespace

// A missing file is no error: nothing is printed, and the path is still reported although nothing
// was loaded from it.
TEST_F(ConfigFiles, MissingFileGivesDefaultsQuietly) {
  const fs::path path = dir_ / "nothing" / "config.toml";
  const config::Loaded loaded = load(path);
  EXPECT_FALSE(loaded.loaded);
  EXPECT_EQ(loaded.path, path);
  EXPECT_EQ(loaded.config, config::Config{});
  EXPECT_EQ(diagnostics_.str(), "");
}

TEST_F(ConfigFiles, EmptyAndUnknownKeysLoad) {
  EXPECT_TRUE(load(write("empty.toml", "")).loaded);
  const config::Loaded loaded = load(write("extra.toml", R"(
future_option = 3
source = "finnhub"
[ui]
colour_blind = true
[plugins]
x = [1, 2]
)"));
  EXPECT_TRUE(loaded.loaded);
  EXPECT_EQ(loaded.config.source, "finnhub");
  ASSERT_TRUE(loaded.config.ui.has_value());
  // The unknown key leaves no trace in the settings, but the [ui] header alone makes the table
  // present with all its members at their defaults.
  EXPECT_EQ(*loaded.config.ui, config::UiConfig{});
  // Reading's warnings travel with what was read, for start-up to print with the others.
  EXPECT_EQ(loaded.warnings,
            (std::vector<std::string>{"unknown key `future_option`",
                                      "[ui] unknown key `colour_blind`", "unknown key `plugins`"}));
  EXPECT_EQ(loaded.problem, std::nullopt);
  EXPECT_EQ(diagnostics_.str(), "");
}

// A value of the wrong type costs that value: the file is used, and says what it lost.
TEST_F(ConfigFiles, WrongTypesCostTheirValueAlone) {
  const config::Loaded loaded = load(write("typed.toml", R"(
source = "alpaca"
every = "fast"
watchlist = ["AAPL", 5]
[keys]
finnhub = 123456789012
[theme]
down = 167
)"));
  EXPECT_TRUE(loaded.loaded);
  EXPECT_FALSE(loaded.unusable);
  config::Config expected;
  expected.source = "alpaca";
  // A bad item costs only that item: the 5 is left out and AAPL stays in the list.
  expected.watchlist = {"AAPL"};
  // A bare number is accepted in [theme] and kept as its text, so down = 167 gives "167" without a
  // warning.
  expected.theme = std::map<std::string, std::string>{{"down", "167"}};
  EXPECT_EQ(loaded.config, expected);
  // The first two warnings quote the value they found. The one for [keys] says only that it was an
  // integer, because the value may be a secret.
  EXPECT_EQ(loaded.warnings,
            (std::vector<std::string>{
                "every: expected a whole number of 0 or more, found \"fast\"; using the default",
                "watchlist: expected a string, found 5; leaving it out",
                "[keys] finnhub: expected a string, found an integer; using the default"}));
  EXPECT_EQ(diagnostics_.str(), "");
}

// The data sources' key names are given by whoever loads the file: [keys] is checked by them.
TEST_F(ConfigFiles, KeysAreCheckedAgainstTheNamesGiven) {
  const fs::path path = write("keys.toml", "[keys]\nfinhub = \"k\"\n");
  // The load() helper passes no key names, so this test calls load_at itself and has to clear the
  // stream first.
  diagnostics_.str("");
  const config::ApiKeyNames names{"finnhub", "ostrel"};
  EXPECT_EQ(config::load_at(path, diagnostics_, names).warnings,
            std::vector<std::string>{"[keys] unknown key `finhub` (did you mean `finnhub`?)"});
  // Without a list of names there is nothing to check against, and the same misspelled key gives
  // no warning.
  EXPECT_EQ(load(path).warnings, std::vector<std::string>{});
}

// Text that is not TOML makes the whole file unusable: the defaults, a warning, and the place
// where the text stops being TOML.
TEST_F(ConfigFiles, TextThatIsNotTomlRejectsTheWholeFile) {
  struct Case {
    std::string toml;
    std::string cause;
    std::string problem;
  };
  const Case cases[] = {
      {"every = ", "for key `every` at line 1, column 9", "not TOML at line 1, column 9"},
      {"source = \"a\"\nsource = \"b\"", "for key `source` at line 2, column 10",
       "not TOML at line 2, column 10"},
      {"watchlist = [\"AAPL\", \"TSLA\"\nevery = 30\n", "at line 2, column 1",
       "not TOML at line 2, column 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    const fs::path path = write("bad.toml", c.toml);
    const config::Loaded loaded = load(path);
    EXPECT_FALSE(loaded.loaded);
    EXPECT_TRUE(loaded.unusable);
    EXPECT_EQ(loaded.path, path);
    EXPECT_EQ(loaded.config, config::Config{});
    EXPECT_EQ(loaded.problem, c.problem);
    // The text up to the parser's own message is fixed. Of the rest only the place is checked, so
    // the parser's wording may differ.
    const std::string prefix =
        "warning: ignoring bad config at " + path.string() + ": parse failed: ";
    EXPECT_THAT(diagnostics_.str(), StartsWith(prefix));
    EXPECT_THAT(diagnostics_.str(), HasSubstr(c.cause));
    EXPECT_EQ(diagnostics_.str().back(), '\n');
  }
}

// A key written without quotes is a secret all the same: the warning names it and never
// quotes it, whether the value has the wrong type or is no TOML value at all.
TEST_F(ConfigFiles, WarningsNameAKeyWithoutShowingIt) {
  struct Case {
    std::string toml;
    std::string secret;
    std::string names;
  };
  // The first value is valid TOML of the wrong type. The others stop the parser: an integer beyond
  // 64 bits, a float out of range, a misspelled true and a malformed hex number. In the last case
  // the secret part is the single character that an error message might quote.
  const Case cases[] = {
      {"[keys]\nostrel = 123456789012\n", "123456789012", "[keys] ostrel: expected a string"},
      {"[keys]\nostrel = 99999999999999999999999\n", "99999999999999999999999",
       "for key `keys.ostrel` at line 2"},
      {"keys.finnhub = 1.5e999\n", "1.5e999", "for key `keys.finnhub` at line 1"},
      {"[keys]\nalpaca_secret = tru\n", "tru", "for key `keys.alpaca_secret` at line 2"},
      {"source = \"yahoo\"\n[keys]\n\n  ostrel = 0x12345zz\n", "'z'",
       "for key `keys.ostrel` at line 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    const config::Loaded loaded = load(write("secret.toml", c.toml));
    // A wrong type is reported in loaded.warnings and a parse failure on the stream. Both are
    // joined so that one check covers every place where the value could appear.
    std::string said = diagnostics_.str();
    for (const std::string& warning : loaded.warnings) said += warning + "\n";
    EXPECT_THAT(said, HasSubstr(c.names));
    EXPECT_THAT(said, testing::Not(HasSubstr(c.secret)));
  }
}

TEST_F(ConfigFiles, UnreadableFilesAreReadFailures) {
  // The bytes ff and fe do not occur in UTF-8, so the file fails as unreadable text before any
  // parsing.
  const fs::path binary = write("binary.toml", "source = \"\xff\xfe\"\n");
  EXPECT_FALSE(load(binary).loaded);
  EXPECT_EQ(diagnostics_.str(), "warning: ignoring bad config at " + binary.string() +
                                    ": read failed: stream did not contain valid UTF-8\n");

  const fs::path directory = dir_ / "a-directory";
  fs::create_directories(directory);
  const config::Loaded loaded = load(directory);
  EXPECT_FALSE(loaded.loaded);
  EXPECT_EQ(loaded.path, directory);
  EXPECT_EQ(diagnostics_.str(), "warning: ignoring bad config at " + directory.string() +
                                    ": read failed: Is a directory (os error 21)\n");
}

// A --config path may name anything. Whatever it is, start-up goes on with the defaults and one
// warning: it never blocks, reads without end or crashes.
TEST_F(ConfigFiles, PathsThatAreNoUsableFileGiveTheWarning) {
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
  // loader that simply opened the path would hang the test.
  const fs::path fifo = dir_ / "fifo.toml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The two links point at each other, so following them has no end and the system gives up with
  // ELOOP, error 40 on Linux.
  const fs::path loop = dir_ / "loop.toml";
  fs::create_symlink(dir_ / "loop-back.toml", loop);
  fs::create_symlink(loop, dir_ / "loop-back.toml");
  // Builds a key of 50,000 parts, far above the limit of 1024. At 99,999 characters it is still
  // well below the size limit, so it is the nesting that gets refused.
  std::string dotted = "a";
  for (int i = 1; i < 50'000; ++i) dotted += ".a";

  struct Case {
    fs::path path;
    std::string error;
  };
  // The oversized file holds one byte more than allowed and consists of newlines, which are valid
  // TOML, so only its size can be the reason for refusing it. The dotted key is tried both as a
  // key and as a table header, since either one nests.
  const Case cases[] = {
      {fifo, "read failed: not a regular file"},
      {"/dev/zero", "read failed: not a regular file"},
      {loop, "read failed: Too many levels of symbolic links (os error 40)"},
      {write("huge.toml", std::string(config::MAX_FILE_BYTES + 1, '\n')),
       "read failed: file larger than 1048576 bytes"},
      {write("dotted.toml", dotted + " = 1\n"),
       "parse failed: keys nested too deep (more than 1024 dotted parts)"},
      {write("header.toml", "[" + dotted + "]\n"),
       "parse failed: keys nested too deep (more than 1024 dotted parts)"},
  };
  for (const Case& c : cases) {
    const config::Loaded loaded = load(c.path);
    EXPECT_FALSE(loaded.loaded) << c.path;
    EXPECT_TRUE(loaded.unusable) << c.path;
    EXPECT_EQ(loaded.problem, c.error) << c.path;
    // The stream is compared whole, which also proves that just one warning was printed.
    EXPECT_EQ(diagnostics_.str(),
              "warning: ignoring bad config at " + c.path.string() + ": " + c.error + "\n");
  }
}

// Only dots that can shape keys count: those in strings and comments do not.
TEST_F(ConfigFiles, DotsInStringsAndCommentsDoNotCountAsNesting) {
  // The comment, the 3,000 quoted symbols and the multi-line string each hold more than 1024 dots.
  // Counting any of them as nesting would refuse the file.
  std::string symbols;
  for (int i = 0; i < 3'000; ++i) symbols += "\"X" + std::to_string(i) + ".L\", ";
  const std::string text = "# a.b.c " + std::string(2'000, '.') + "\nwatchlist = [" + symbols +
                           "'lit.eral', \"\"\"multi\n" + std::string(2'000, '.') +
                           "\"\"\"]\nui.news_min_score = 5\n";
  const config::Loaded loaded = load(write("dots.toml", text));
  EXPECT_TRUE(loaded.loaded) << diagnostics_.str();
  // 3,000 generated symbols plus the literal string and the multi-line one make 3,002.
  EXPECT_EQ(loaded.config.watchlist.size(), 3'002u);
  ASSERT_TRUE(loaded.config.ui.has_value());
  EXPECT_EQ(loaded.config.ui->news_min_score, 5);
}

TEST_F(ConfigFiles, DefaultPathFollowsXdgThenHome) {
  testing_support::ScopedEnv env;
  env.set("HOME", "/home/someone");
  env.set("XDG_CONFIG_HOME", "/xdg");
  EXPECT_EQ(config::default_path(), fs::path("/xdg/ostrel-tui/config.toml"));
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory specification asks, and an
  // empty one counts as unset. Both fall back to .config under HOME.
  env.set("XDG_CONFIG_HOME", "relative/dir");
  EXPECT_EQ(config::default_path(), fs::path("/home/someone/.config/ostrel-tui/config.toml"));
  env.set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(config::default_path(), fs::path("/home/someone/.config/ostrel-tui/config.toml"));

  // Without --config the default path is used, and a missing file there is not an error.
  env.set("XDG_CONFIG_HOME", dir_.string());
  // The temporary directory has no ostrel-tui folder yet, so the default path is known and the
  // file is missing.
  const config::Loaded loaded = config::load_at(std::nullopt, diagnostics_);
  EXPECT_EQ(loaded.path, dir_ / "ostrel-tui" / "config.toml");
  EXPECT_FALSE(loaded.loaded);
}

TEST(ConfigKeys, EnvironmentWinsWhenNotBlank) {
  testing_support::ScopedEnv env;
  config::Config c;
  c.keys = {{"finnhub", "  from-file  "}, {"ostrel", "   "}};

  // An environment value of spaces counts as not set. The file's value then applies, with the
  // spaces around it removed.
  env.set("FINNHUB_API_KEY", "   ");
  EXPECT_EQ(c.key_value(config::FINNHUB_KEY), "from-file");
  env.set("FINNHUB_API_KEY", " from-env ");
  // A value from the environment is returned as it stands, spaces included, unlike one from the
  // file.
  EXPECT_EQ(c.key_value(config::FINNHUB_KEY), " from-env ");
  // The byte ff makes the variable invalid UTF-8, and such a value is passed over in favour of the
  // file's.
  env.set("FINNHUB_API_KEY", "bad\xff");
  EXPECT_EQ(c.key_value(config::FINNHUB_KEY), "from-file");

  env.unset("OSTREL_API_KEY");
  EXPECT_EQ(c.key_value(config::OSTREL_KEY), std::nullopt);  // blank in the file
  env.unset("APCA_API_KEY_ID");
  EXPECT_EQ(c.key_value(config::ALPACA_KEY_ID), std::nullopt);  // absent everywhere
  env.set("APCA_API_SECRET_KEY", "s3cret");
  EXPECT_EQ(c.key_value(config::ALPACA_SECRET), "s3cret");
}

TEST_F(ConfigFiles, SaveThenLoadGivesTheSameConfig) {
  const fs::path path = dir_ / "new" / "nested" / "config.toml";
  const config::Config original = full_config();
  // Neither new nor nested exists yet, so saving must create the missing directories itself.
  ASSERT_TRUE(config::save_at(path, original).has_value());
  const config::Loaded loaded = load(path);
  ASSERT_TRUE(loaded.loaded) << diagnostics_.str();
  EXPECT_EQ(loaded.config, original);

  // Settings read top-down: top-level keys in field order, then the tables in order.
  const std::string text = read(path);
  std::vector<std::size_t> positions;
  // Top-level keys have to come before the first header, or TOML would read them as part of that
  // table. The list gives the full order, and the positions found must be ascending.
  for (const char* marker :
       {"source =", "watchlist =", "every =", "range =", "interval =", "news_open =", "[keys]",
        "[ui]", "[chart]", "[theme]", "[keybindings]", "[alerts]"}) {
    positions.push_back(text.find(marker));
    EXPECT_NE(positions.back(), std::string::npos) << marker;
  }
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << text;
  EXPECT_THAT(text, HasSubstr("quit = \"x\"\n"));
  EXPECT_THAT(text, HasSubstr("up = [\"k\"]\n"));
  EXPECT_THAT(text, HasSubstr("\"BRK.B\" = { above = 512.25, move_pct = 3 }\n"));

  // A minimal config leaves the optional parts out and still reads back the same.
  config::Config minimal;
  // The table is present but has no values set. To read back equal, it must still be written in
  // some form, as a missing [ui] would load as no table at all.
  minimal.ui = config::UiConfig{};
  ASSERT_TRUE(config::save_at(path, minimal).has_value());
  EXPECT_EQ(load(path).config, minimal);
  // The full configuration was saved to this path just before, so the missing [chart] shows that
  // save_at replaces the old content and does not merge into it.
  EXPECT_THAT(read(path), testing::Not(HasSubstr("[chart]")));
}

TEST_F(ConfigFiles, SavedFileIsPrivateAndNoTemporaryIsLeft) {
  const fs::path path = write("config.toml", "source = \"yahoo\"\n");
  ::chmod(path.c_str(), 0644);
  // The file was made readable by everyone beforehand. Mode 0600 afterwards must therefore come
  // from saving and not from the mode it had.
  ASSERT_TRUE(config::save_at(path, full_config()).has_value());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_THAT(entries(), testing::ElementsAre(fs::path("config.toml")));
}

TEST_F(ConfigFiles, SaveThroughASymlinkKeepsTheLink) {
  const fs::path real = write("dotfiles/config.toml", "");
  const fs::path link = dir_ / "config.toml";
  fs::create_symlink(real, link);
  ASSERT_TRUE(config::save_at(link, full_config()).has_value());
  // Replacing the path itself would turn the link into a regular file and leave its target stale.
  // The link must stay, and the new text must arrive in the file it points to.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(load(real).config, full_config());
}

TEST_F(ConfigFiles, SaveWithoutAPathFails) {
  const auto saved = config::save_at(std::nullopt, config::Config{});
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().full_text(), "no config directory on this platform");
}

TEST_F(ConfigFiles, UncreatableDirectoryFailsBeforeWriting) {
  // A regular file where a directory is needed stops even root.
  const fs::path blocker = write("blocker", "not a directory");
  // The path leads through a regular file, so creating the directory fails whatever the user's
  // rights are. The blocker's text must be unchanged afterwards.
  const auto saved = config::save_at(blocker / "ostrel-tui" / "config.toml", full_config());
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message(), "create config dir failed");
  ASSERT_NE(saved.error().cause(), nullptr);
  EXPECT_EQ(read(blocker), "not a directory");
}

TEST_F(ConfigFiles, FailedWriteLeavesTheOldFileIntact) {
  const std::string old_text = "source = \"finnhub\"\n";
  const fs::path path = write("config.toml", old_text);

  // A file-size limit makes the write fail part-way, for root as well; the signal it raises is
  // ignored so that the write reports EFBIG instead.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Sixteen bytes is less than the full configuration needs. Only the soft limit is lowered, so it
  // can be raised again without special rights.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the signal handling are restored,
  // because a failing ASSERT would return at once and leave both changed for later tests.
  const auto saved = config::save_at(path, full_config());
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message(), "write failed");
  EXPECT_THAT(saved.error().full_text(), HasSubstr("File too large"));
  // A write that stops part-way must not touch the existing file, nor leave its partial copy in
  // the directory.
  EXPECT_EQ(read(path), old_text);
  EXPECT_THAT(entries(), testing::ElementsAre(fs::path("config.toml")));
}

TEST_F(ConfigFiles, ReadOnlyDirectoryFailsWithTheOldFileIntact) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const std::string old_text = "source = \"finnhub\"\n";
  const fs::path path = write("locked/config.toml", old_text);
  // The directory can still be entered and read, but no new entry can be made in it. The file
  // itself keeps its own permissions, so the failure comes from saving through a new file and not
  // from opening the old one.
  fs::permissions(path.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto saved = config::save_at(path, full_config());
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message(), "write failed");
  EXPECT_EQ(read(path), old_text);
}

TEST_F(ConfigFiles, UnwritableTextIsASerializeFailure) {
  const std::string old_text = "every = 20\n";
  const fs::path path = write("config.toml", old_text);
  config::Config c;
  // The byte ff is not valid UTF-8 and so cannot appear in a TOML file. Turning the settings into
  // text fails first, and the old file stays as it was.
  c.watchlist = {"bad\xff"};
  const auto saved = config::save_at(path, c);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().full_text(), "serialize failed: text is not valid UTF-8");
  EXPECT_EQ(read(path), old_text);
}
