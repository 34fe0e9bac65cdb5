// The link behind `open` and the hand-over to the desktop's opener.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ostrel/model/endpoints.hpp"
#include "support/env.hpp"
#include "support/process.hpp"
#include "support/test_app.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::make_article;
using testing_support::TestApp;

TEST(ArticleUrl, TagsTheLinkOnce) {
  struct Case {
    const char* url;
    const char* expected;
  };
  // The parameter goes in front of the fragment, after "?" if there is no query yet and after "&"
  // otherwise. A "?" behind the "#" belongs to the fragment and does not count as a query. A link
  // that already has a utm_source keeps it unchanged.
  const Case cases[] = {
      {"https://a.example/x", "https://a.example/x?utm_source=ostrel-tui"},
      {"https://a.example/x?p=1", "https://a.example/x?p=1&utm_source=ostrel-tui"},
      {"https://a.example/x?p=1#top", "https://a.example/x?p=1&utm_source=ostrel-tui#top"},
      {"https://a.example/x#frag?not-a-query",
       "https://a.example/x?utm_source=ostrel-tui#frag?not-a-query"},
      {"https://a.example/x?utm_source=feed#s", "https://a.example/x?utm_source=feed#s"},
      {"", "?utm_source=ostrel-tui"},
  };
  TestApp t;
  // Insider uses the article's own link, so the expected strings depend on nothing but the
  // tagging.
  t.app->view = views::ViewId::Insider;
  for (const auto& c : cases) {
    EXPECT_EQ(t.app->article_url(make_article("u", "Title", c.url)), c.expected) << c.url;
  }
}

TEST(ArticleUrl, NewsViewPrefersTheServicesPageUnlessOriginalIsConfigured) {
  TestApp t;
  auto article = make_article("u1", "Apple beats estimates", "https://pub.example/story");
  // The service's page address contains the publication date, so ostrel_url() needs a valid time
  // to give a result.
  article.original.time_published = "2024-03-05T14:00:00Z";
  const auto service_page = article.ostrel_url();
  // ASSERT ends the test here if there is no page; the dereference below would otherwise be
  // undefined.
  ASSERT_TRUE(service_page.has_value());

  t.app->view = views::ViewId::News;
  EXPECT_EQ(t.app->article_url(article), *service_page + "?utm_source=ostrel-tui");
  t.app->config.news_open = "original";
  EXPECT_EQ(t.app->article_url(article), "https://pub.example/story?utm_source=ostrel-tui");
  t.app->config.news_open = "ostrel";
  t.app->view = views::ViewId::Insider;
  EXPECT_EQ(t.app->article_url(article), "https://pub.example/story?utm_source=ostrel-tui")
      << "only the News view links to the service";

  t.app->view = views::ViewId::News;
  // A text that is no timestamp leaves no date for the page's address, so even News falls back to
  // the publisher's link, which is still tagged.
  article.original.time_published = "yesterday";
  EXPECT_EQ(t.app->article_url(article), "https://pub.example/story?utm_source=ostrel-tui")
      << "no service page without a valid time";
}

// The uid is the service's text: on the service's page it is one path segment, whatever it holds.
TEST(ArticleUrl, TheUidStaysOnePathSegment) {
  struct Case {
    const char* uid;
    const char* page;  // between the date and the slug; none: the article's own link
  };
  // Reserved characters are percent-encoded byte by byte, so "/" becomes %2F and cannot start a
  // new segment; the two UTF-8 bytes of "ü" become %C3%BC. Outer spaces are trimmed. A uid of "."
  // or ".." has no usable form, since URL resolution removes such segments, and leaves the
  // article's own link; "..." is an ordinary name.
  const Case cases[] = {
      {"abc-123_x.y~z", "abc-123_x.y~z"},
      {"a b#c?d/../e", "a%20b%23c%3Fd%2F..%2Fe"},
      {" padded ", "padded"},
      {"100%", "100%25"},
      {"\xc3\xbc", "%C3%BC"},
      {"..", nullptr},
      {".", nullptr},
      {"...", "..."},
  };
  TestApp t;
  t.app->view = views::ViewId::News;
  for (const auto& c : cases) {
    auto article = make_article(c.uid, "Apple beats", "https://pub.example/story");
    // This date supplies the 12-15 in the expected path, and the title supplies the slug
    // apple-beats.
    article.original.time_published = "2024-12-15T10:00:00Z";
    const std::string expected =
        c.page ? fmt::format("https://{}/news/article/12-15/{}/apple-beats?utm_source=ostrel-tui",
                             ostrel::SITE_HOST, c.page)
               : std::string("https://pub.example/story?utm_source=ostrel-tui");
    EXPECT_EQ(t.app->article_url(article), expected) << c.uid;
  }
}

TEST(OpenAction, OpensTheSelectedArticleInArticleViewsAndTheCard) {
  TestApp t;
  t.deliver(testing_support::feed_page("AAPL", {"a", "b"}, std::nullopt, 7));
  const auto open = testing_support::key_for(t.app->resolved.keymap, keymap::Action::Open);
  t.app->handle_key(open);
  EXPECT_TRUE(t.opened.empty()) << "Split does not navigate articles";

  t.app->view = views::ViewId::News;
  // Index 1 is the article "b". It is opened once from the list and once more with the card
  // showing.
  t.app->news.article = 1;
  t.app->handle_key(open);
  t.app->overlay.show(app::ArticleCard{});
  t.app->handle_key(open);
  // Index 5 lies beyond the two articles, so this press must open nothing; the list of opened
  // links stays at two entries.
  t.app->news.article = 5;
  t.app->handle_key(open);
  const std::string expected = t.app->article_url(t.app->news.feeds.at("AAPL").articles[1]);
  EXPECT_EQ(t.opened, (std::vector<std::string>{expected, expected}));
}

// A stand-in opener on PATH that writes down its arguments and where its standard streams go.
class FakeOpener {
 public:
  FakeOpener() {
    // The path has to be known before the script is written, because it is pasted into the
    // script's text.
    log_ = dir_.path() + "/log";
    // For one argument a run appends six lines: argc, arg, the three stream targets and the
    // inherited count. "$$" remains the script's own pid inside a command substitution, so
    // readlink sees the script's streams. The descriptor list goes through a file because a
    // substitution around ls would itself give the shell a pipe to be counted.
    const std::string script =
        dir_.write("bin/xdg-open",
                   "#!/bin/sh\n"
                   "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                   "ls -l /proc/$$/fd > '" +
                       log_ +
                       ".fds'\n"
                       "inherited=$(grep -c -e pipe: -e socket: '" +
                       log_ +
                       ".fds')\n"
                       "{ printf 'argc:%s\\n' \"$#\"; printf 'arg:%s\\n' \"$@\"; "
                       "printf '%s\\n' \"$streams\" \"inherited:$inherited\"; } >> '" +
                       log_ + "'\n");
    ::chmod(script.c_str(), 0755);
    // The fake's directory comes first so that it is found before a real xdg-open; the system
    // directories are still needed for readlink, ls and grep.
    env_.set("PATH", dir_.path() + "/bin:/usr/bin:/bin");
  }
  // The log once it has `lines` lines (or what there is after a few seconds).
  std::string wait_for_lines(std::size_t lines) const {
    std::string text;
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
      // The file is read from the start in each round. As long as the script has not created it,
      // the text stays empty and the loop goes on.
      std::ifstream in(log_);
      std::stringstream all;
      all << in.rdbuf();
      text = all.str();
      // Counting newlines means that a last line still being written is not taken as complete.
      if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) break;
    }
    return text;
  }

 private:
  testing_support::TempDir dir_;
  testing_support::ScopedEnv env_;
  std::string log_;
};

// Children of this process that have ended and not been reaped.
int zombie_children() {
  int count = 0;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // Entries of /proc that are not processes have no readable stat line, and a process may vanish
    // between the listing and the read.
    if (!std::getline(stat, line)) continue;
    // The command name stands in parentheses and may itself contain spaces or ")", so the last ")"
    // marks its end. From "42 (xdg-open) Z 7 ..." the rest is "Z 7 ...", which gives the state Z
    // and the parent 7.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self && state == "Z") ++count;
  }
  return count;
}

// Such a link is not the address the page shows; the footer says why nothing opened.
TEST(OpenAction, LinksWithWhiteSpaceOrControlCharactersAreNotOpened) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The characters are judged as code points, not as bytes: U+0085 and U+00A0 are refused, while
  // "ü", also written with bytes above 0x7f, is accepted. An encoded space (%20) is plain text in
  // the link and passes.
  const Case cases[] = {
      {"https://a.example/x y", false},
      {"https://a.example/x\ty", false},
      {"https://a.example/x\ny", false},
      {"https://a.example/x\x1b[2J", false},
      {"https://a.example/x\x7f", false},
      {"https://a.example/x\xc2\x85", false},      // NEL, a C1 control
      {"https://a.example/x\xc2\xa0", false},      // no-break space
      {"https://a.example/x\xe2\x80\xa8", false},  // line separator
      {"https://a.example/\xc3\xbc", true},
      {"https://a.example/x?q=%20", true},
  };
  for (const auto& c : cases) {
    // A fresh App for each link, so that neither an earlier notice nor an earlier opened link
    // affects the counts.
    TestApp t;
    t.app->view = views::ViewId::Insider;
    poller::Feed feed = testing_support::feed_page("ins:AAPL", {"a"}, std::nullopt, 4);
    feed.articles[0].original.url = c.url;
    t.deliver(std::move(feed));
    t.app->handle_key(testing_support::key_for(t.app->resolved.keymap, keymap::Action::Open));
    EXPECT_EQ(t.opened.size(), c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(t.app->notice.has_value(), !c.opens) << c.url;
    EXPECT_EQ(app::is_openable_link(c.url), c.opens) << c.url;
  }
}

TEST(OpenAction, TheRefusalNoticeLastsUntilTheNextKey) {
  TestApp t;
  t.app->view = views::ViewId::Insider;
  poller::Feed feed = testing_support::feed_page("ins:AAPL", {"a"}, std::nullopt, 4);
  feed.articles[0].original.url = "https://a.example/x y";
  t.deliver(std::move(feed));
  t.app->handle_key(testing_support::key_for(t.app->resolved.keymap, keymap::Action::Open));
  EXPECT_EQ(t.app->notice, std::string(app::LINK_REFUSED_NOTICE));
  // With a single article Down has nowhere to go, so the notice disappears because of the key
  // press and not because the selection moved.
  t.app->handle_key(testing_support::key_for(t.app->resolved.keymap, keymap::Action::Down));
  EXPECT_EQ(t.app->notice, std::nullopt);
}

TEST(OpenUrl, PassesOnlyWebLinksAsOneArgumentWithoutStreams) {
  FakeOpener opener;
  // The scheme is matched exactly at the start of the text: capitals or a leading space are enough
  // for a refusal.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "HTTPS://upper.example",
                              " https://space.example", "ftp://files.example", "mailto:a@b.c"}) {
    app::open_url(refused);
  }
  // The opener's child would inherit both ends of this pipe if nothing closed them, and the script
  // would then report a count other than 0.
  int held[2];
  ASSERT_EQ(::pipe(held), 0);  // a descriptor of ours without close-on-exec
  // The link is full of shell syntax; arriving unchanged as one argument shows that no shell
  // expanded or split it.
  app::open_url("https://ok.example/a;rm${IFS}-rf~$(id)`id`&b=|");
  const std::string text = opener.wait_for_lines(6);
  ::close(held[0]);
  ::close(held[1]);
  // Comparing the whole log also covers the refused links, since a run for one of them would
  // append lines of its own.
  EXPECT_EQ(text,
            "argc:1\narg:https://ok.example/a;rm${IFS}-rf~$(id)`id`&b=|\n"
            "/dev/null\n/dev/null\n/dev/null\ninherited:0\n");
  // Plain http is accepted too. Its six lines follow the first six in the same log, hence the wait
  // for twelve.
  app::open_url("http://plain.example");
  EXPECT_NE(opener.wait_for_lines(12).find("arg:http://plain.example\n"), std::string::npos);
}

TEST(OpenUrl, LeavesNoDefunctChildren) {
  FakeOpener opener;
  for (int i = 0; i < 5; ++i) app::open_url("https://example.com/" + std::to_string(i));
  // Five runs of six lines each make 30, so all the scripts have written their reports before the
  // children are counted.
  opener.wait_for_lines(30);
  EXPECT_EQ(zombie_children(), 0);
}

TEST(OpenUrl, MissingOpenerIsIgnored) {
  testing_support::TempDir empty;
  testing_support::ScopedEnv env;
  // PATH consists of one empty directory, so no xdg-open can be found. The call must still return
  // normally and leave no unreaped child.
  env.set("PATH", empty.path());
  app::open_url("https://example.com/");
  EXPECT_EQ(zombie_children(), 0);
}

}  // namespace
