// Key presses against the application state: each case starts from a fresh App, arranges a
// situation, presses keys and states exactly which fields must differ afterwards (every other
// field of the snapshot must stay as it was).

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "support/test_app.hpp"
#include "support/view_tabs.hpp"

namespace {

using testing_support::char_key;
using testing_support::FIRST_VIEW;
using testing_support::LAST_VIEW;
using testing_support::named_key;
using testing_support::TestApp;
using testing_support::view_digit;
using Kind = tui::KeyCode::Kind;

// The defaulted comparison covers all the members, so a key that changes a field the case does not
// mention fails the test as well. State without a member here goes unnoticed: to watch a new
// field, add it here, in snapshot() and in the printer below.
struct Snapshot {
  views::ViewId view;
  std::size_t selected;
  std::size_t article;
  std::uint16_t detail_scroll;
  bool help_open;
  std::uint16_t help_scroll;
  bool card_open;
  std::uint16_t card_scroll;
  bool line_chart;
  bool show_sma;
  config::NewsScope scope;
  config::NewsLayout layout;
  bool settings_open;
  bool running;
  bool operator==(const Snapshot&) const = default;
};

// GoogleTest uses this to print both sides of a failed EXPECT_EQ. It must stay in the namespace of
// Snapshot to be found by argument-dependent lookup. The enum values are cast to int and so appear
// as plain numbers.
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
  return out << "view " << int(s.view) << " selected " << s.selected << " article " << s.article
             << " detail " << s.detail_scroll << " help " << s.help_open << "/" << s.help_scroll
             << " card " << s.card_open << "/" << s.card_scroll << " line " << s.line_chart
             << " sma " << s.show_sma << " scope " << int(s.scope) << " layout " << int(s.layout)
             << " settings " << s.settings_open << " running " << s.running;
}

// The caller passes in `running` because it is the return value of handle_key, not something read
// from the App.
Snapshot snapshot(const app::App& a, bool running) {
  // The pointer is null unless the overlay currently is a KeyHelp. A closed help or card is
  // recorded with scroll 0, so a case that opens, scrolls and closes one ends up equal to its
  // starting snapshot.
  const auto* help = a.overlay.get<app::KeyHelp>();
  const auto* card = a.overlay.get<app::ArticleCard>();
  // The values go by position and must follow the member order of Snapshot. Neighbours of the same
  // type, such as line_chart and show_sma, could be swapped without a compile error.
  return {a.view,
          a.watchlist.selected,
          a.news.article,
          a.news.detail_scroll,
          help != nullptr,
          help ? help->scroll : std::uint16_t{0},
          card != nullptr,
          card ? card->scroll : std::uint16_t{0},
          a.chart.line_chart,
          a.chart.show_sma,
          a.news.scope,
          a.news.layout,
          a.overlay.get<app::SettingsState>() != nullptr,
          running};
}

using Press = std::variant<keymap::Action, tui::KeyEvent>;

// The expected snapshot is taken after `arrange` has run, so `expect` describes only what the
// presses change. A null `arrange` keeps the fresh App as it is; a null `expect` means that the
// presses must change nothing. A Press holding an Action is translated through the App's keymap
// when the test runs, while a KeyEvent is sent as it is.
struct KeyCase {
  const char* name;
  std::function<void(TestApp&)> arrange;
  std::vector<Press> presses;
  std::function<void(Snapshot&)> expect;
};

// Assigns the field directly instead of pressing a digit, so the article and the detail scroll are
// not reset as they are by a real view switch.
void view(TestApp& t, views::ViewId id) { t.app->view = id; }

// A stored news feed for the selected symbol with `count` articles.
void with_articles(TestApp& t, std::size_t count) {
  // The uids are u0, u1 and so on, all different; a count of 3 gives u0 to u2 and article indices
  // 0 to 2.
  std::vector<std::string> uids;
  for (std::size_t i = 0; i < count; ++i) uids.push_back("u" + std::to_string(i));
  t.deliver(testing_support::feed_page("AAPL", uids, std::nullopt, 7));
}

// The digits 1-9 open the views in tab order; with nine views none would be left over.
static_assert(views::VIEW_COUNT < 9, "the cases of the digits past the last view need a view less");
// The first digit that opens no view.
constexpr char32_t kDigitPastTheLastView = U'1' + views::VIEW_COUNT;

// A case that arranges no view starts in Split with row 0 selected. The watchlist has three rows,
// so its last index is 2.
const KeyCase kCases[] = {
    {"the last view's digit opens it",
     nullptr,
     {char_key(view_digit(LAST_VIEW))},
     [](Snapshot& s) { s.view = LAST_VIEW; }},
    {"the digit past the last view is ignored",
     nullptr,
     {char_key(kDigitPastTheLastView)},
     nullptr},
    {"digit 9 is ignored", nullptr, {char_key(U'9')}, nullptr},
    {"digit with a modifier still switches",
     nullptr,
     {char_key(view_digit(views::ViewId::Table), tui::KeyModifiers::Alt)},
     [](Snapshot& s) { s.view = views::ViewId::Table; }},
    {"the current view's digit keeps the article",
     [](TestApp& t) {
       // No feed is delivered here: article 3 and scroll 4 are just values other than 0, so that
       // an unwanted reset would show. Both are already in the expected snapshot.
       view(t, views::ViewId::News);
       t.app->news.article = 3;
       t.app->news.detail_scroll = 4;
     },
     {char_key(view_digit(views::ViewId::News))},
     nullptr},
    {"another view's digit resets article and detail",
     [](TestApp& t) {
       view(t, views::ViewId::News);
       t.app->news.article = 3;
       t.app->news.detail_scroll = 4;
     },
     {char_key(view_digit(views::ViewId::Split))},
     [](Snapshot& s) {
       // Leaving News must clear both values set above; if one of them survived, the new view
       // would start with the old view's position.
       s.view = views::ViewId::Split;
       s.article = 0;
       s.detail_scroll = 0;
     }},
    {"a released key does nothing",
     nullptr,
     {tui::KeyEvent{tui::KeyCode::character(view_digit(views::ViewId::News)),
                    tui::KeyModifiers::None, tui::KeyEventKind::Release}},
     nullptr},
    {"next_view wraps from the last view to the first",
     [](TestApp& t) { view(t, LAST_VIEW); },
     {keymap::Action::NextView},
     [](Snapshot& s) { s.view = FIRST_VIEW; }},
    {"prev_view wraps from the first view to the last",
     [](TestApp& t) { view(t, FIRST_VIEW); },
     {keymap::Action::PrevView},
     [](Snapshot& s) { s.view = LAST_VIEW; }},
    {"Esc in the main mode quits",
     nullptr,
     {named_key(Kind::Esc)},
     [](Snapshot& s) { s.running = false; }},
    {"quit quits", nullptr, {keymap::Action::Quit}, [](Snapshot& s) { s.running = false; }},
    {"Esc closes help, scroll back to 0",
     nullptr,
     {keymap::Action::Help, keymap::Action::PageDown, named_key(Kind::Esc)},
     nullptr},
    {"a second Esc quits",
     nullptr,
     {keymap::Action::Help, named_key(Kind::Esc), named_key(Kind::Esc)},
     [](Snapshot& s) { s.running = false; }},
    {"help scrolls and saturates at 0",
     nullptr,
     {keymap::Action::Help, keymap::Action::PageDown, keymap::Action::Down, keymap::Action::Up,
      keymap::Action::Up},
     [](Snapshot& s) {
       // A page is 10 lines and a step is 1: PageDown gives 10, Down 11, and the two Up presses
       // bring it back to 9.
       s.help_open = true;
       s.help_scroll = 9;
     }},
    {"help below 0 stays at 0",
     nullptr,
     {keymap::Action::Help, keymap::Action::PageUp},
     [](Snapshot& s) { s.help_open = true; }},
    {"help ignores view switching",
     nullptr,
     {keymap::Action::Help, keymap::Action::NextView, char_key(view_digit(views::ViewId::Table))},
     [](Snapshot& s) { s.help_open = true; }},
    {"help's own key closes it",
     nullptr,
     {keymap::Action::Help, keymap::Action::Down, keymap::Action::Help},
     nullptr},
    {"quit from help quits",
     nullptr,
     {keymap::Action::Help, keymap::Action::Quit},
     [](Snapshot& s) {
       // Quitting does not close the overlay first: help is still open in the final snapshot, and
       // handle_key has returned false.
       s.help_open = true;
       s.running = false;
     }},
    {"Ctrl+C quits from help",
     nullptr,
     {keymap::Action::Help, char_key(U'c', tui::KeyModifiers::Ctrl)},
     [](Snapshot& s) {
       // Ctrl+C leaves help open, just like the quit action; only `running` differs from the state
       // before it.
       s.help_open = true;
       s.running = false;
     }},
    {"Ctrl+C quits from the settings screen",
     [](TestApp& t) { t.app->open_settings(); },
     {char_key(U'c', tui::KeyModifiers::Ctrl)},
     [](Snapshot& s) { s.running = false; }},
    {"the card ignores next_view",
     [](TestApp& t) {
       // The card is put up directly, so it is already open in the expected snapshot. With no
       // change expected, the two presses must neither switch the view nor close the card.
       view(t, views::ViewId::News);
       with_articles(t, 2);
       t.app->overlay.show(app::ArticleCard{});
     },
     {keymap::Action::NextView, char_key(view_digit(views::ViewId::Split))},
     nullptr},
    {"the card scrolls, and Esc closes it with scroll 0",
     [](TestApp& t) {
       view(t, views::ViewId::News);
       with_articles(t, 2);
     },
     {keymap::Action::Card, keymap::Action::PageDown, keymap::Action::Down},
     [](Snapshot& s) {
       // The card scrolls in the same steps as help: 10 for the page and 1 for the line make 11.
       s.card_open = true;
       s.card_scroll = 11;
     }},
    {"Esc closes the card",
     [](TestApp& t) {
       // The card opens only over an existing article, hence the feed. After Esc both card fields
       // are back at false and 0, and the article index has not moved, because Down went to the
       // card.
       view(t, views::ViewId::News);
       with_articles(t, 2);
     },
     {keymap::Action::Card, keymap::Action::Down, named_key(Kind::Esc)},
     nullptr},
    {"card needs a visible article",
     [](TestApp& t) { view(t, views::ViewId::News); },
     {keymap::Action::Card},
     nullptr},
    {"card is for article views only",
     [](TestApp& t) { with_articles(t, 2); },
     {keymap::Action::Card},
     nullptr},
    {"down on the last row stays",
     [](TestApp& t) {
       // Row 2 is the last of three, so one more Down would either leave the list or wrap to 0; it
       // must do neither.
       view(t, views::ViewId::Table);
       t.app->watchlist.selected = 2;
     },
     {keymap::Action::Down},
     nullptr},
    {"up on row 0 stays",
     [](TestApp& t) { view(t, views::ViewId::Table); },
     {keymap::Action::Up},
     nullptr},
    {"Split moves the watchlist, not the article",
     [](TestApp& t) { t.app->news.article = 4; },
     {keymap::Action::Down, keymap::Action::Down},
     [](Snapshot& s) { s.selected = 2; }},
    {"News moves the article and resets the detail",
     [](TestApp& t) {
       // Three articles have the indices 0 to 2. The detail scroll starts at 5 so that its reset
       // can be seen.
       view(t, views::ViewId::News);
       with_articles(t, 3);
       t.app->news.detail_scroll = 5;
     },
     {keymap::Action::Down, keymap::Action::Down, keymap::Action::Down},
     [](Snapshot& s) {
       // The three presses go 0, 1, 2 and then stay at 2, so the list stops at its end and does
       // not wrap.
       s.article = 2;
       s.detail_scroll = 0;
     }},
    {"right picks the next symbol in an article view",
     [](TestApp& t) {
       // Article 2 is set without a feed, only to show that changing the symbol sends the index
       // back to 0.
       view(t, views::ViewId::News);
       t.app->news.article = 2;
     },
     {keymap::Action::Right, keymap::Action::Right, keymap::Action::Right},
     [](Snapshot& s) {
       // From row 0 the presses give 1 and 2, and the third has no effect. Wrapping would have
       // ended at 0.
       s.selected = 2;
       s.article = 0;
     }},
    {"left and right do nothing in the Table view",
     [](TestApp& t) { view(t, views::ViewId::Table); },
     {keymap::Action::Right},
     nullptr},
    {"page_down scrolls the News detail",
     [](TestApp& t) { view(t, views::ViewId::News); },
     {keymap::Action::PageDown, keymap::Action::PageDown, keymap::Action::PageUp},
     [](Snapshot& s) { s.detail_scroll = 10; }},
    {"page_down outside News moves the selection a page, up to the last row",
     nullptr,
     {keymap::Action::PageDown},
     [](Snapshot& s) { s.selected = 2; }},
    {"page_up goes back as far as the first row",
     nullptr,
     {keymap::Action::Down, keymap::Action::PageUp},
     nullptr},
    {"first and last in the Table view",
     [](TestApp& t) { view(t, views::ViewId::Table); },
     {keymap::Action::Last, keymap::Action::Up, keymap::Action::First, keymap::Action::Last},
     [](Snapshot& s) {
       // The view is already Table in the expected snapshot, since `arrange` set it. The selection
       // goes to 2 with Last, 1 with Up, 0 with First and 2 again.
       s.view = views::ViewId::Table;
       s.selected = 2;
     }},
    {"first and last in an article list",
     [](TestApp& t) {
       // Five articles give the indices 0 to 4, enough for Last, Up and First to land on different
       // ones.
       view(t, views::ViewId::News);
       with_articles(t, 5);
     },
     {keymap::Action::Last, keymap::Action::Up, keymap::Action::First, keymap::Action::Last},
     [](Snapshot& s) {
       // The article index runs 4, 3, 0, 4 while the watchlist selection stays at 0: in News these
       // actions work on the article list.
       s.view = views::ViewId::News;
       s.article = 4;
     }},
    {"page keys move the Insider list by a page",
     [](TestApp& t) {
       // The Insider view reads its feed under the symbol's key with the prefix "ins:". Twelve
       // articles are a little more than one page of 10, so the second PageDown meets the end of
       // the list.
       view(t, views::ViewId::Insider);
       t.deliver(testing_support::feed_page(
           "ins:AAPL", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, std::nullopt,
           4));
     },
     {keymap::Action::PageDown, keymap::Action::PageDown, keymap::Action::PageUp},
     [](Snapshot& s) {
       // The index goes from 0 to 10, is held at 11 instead of reaching 20, and PageUp takes it to
       // 1. Without the limit at the end the result would be 10.
       s.view = views::ViewId::Insider;
       s.article = 1;
     }},
    {"cycle_scope in Split, which shows news",
     nullptr,
     {keymap::Action::CycleScope, keymap::Action::CycleScope},
     [](Snapshot& s) { s.scope = config::NewsScope::Trending; }},
    {"cycle_scope wraps back to Ticker",
     nullptr,
     {keymap::Action::CycleScope, keymap::Action::CycleScope, keymap::Action::CycleScope},
     nullptr},
    {"cycle_scope is not for Insider",
     [](TestApp& t) { view(t, views::ViewId::Insider); },
     {keymap::Action::CycleScope},
     nullptr},
    {"cycle_layout in News",
     [](TestApp& t) { view(t, views::ViewId::News); },
     {keymap::Action::CycleLayout},
     [](Snapshot& s) { s.layout = config::NewsLayout::Stacked; }},
    {"cycle_layout in Split does nothing", nullptr, {keymap::Action::CycleLayout}, nullptr},
    {"chart_style and toggle_sma with a chart panel",
     [](TestApp& t) { view(t, views::ViewId::Chart); },
     {keymap::Action::ChartStyle, keymap::Action::ToggleSma},
     [](Snapshot& s) {
       // Negating the starting values keeps the case independent of the chart's default settings.
       s.line_chart = !s.line_chart;
       s.show_sma = !s.show_sma;
     }},
    {"chart keys without a chart panel do nothing",
     [](TestApp& t) { view(t, views::ViewId::Table); },
     {keymap::Action::ChartStyle, keymap::Action::ToggleSma},
     nullptr},
};

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

// Each case gets its own TestApp, so nothing carries over from one case to the next. The order
// matters: arrange, take the expected snapshot, apply `expect`, then press.
TEST_P(KeyTable, ChangesExactlyWhatItShould) {
  const KeyCase& c = GetParam();
  TestApp t;
  // Calling an empty std::function throws std::bad_function_call, so the optional steps are tested
  // before use.
  if (c.arrange) c.arrange(t);
  Snapshot expected = snapshot(*t.app, true);
  if (c.expect) c.expect(expected);

  bool running = true;
  for (const Press& press : c.presses) {
    // An action is looked up in this App's own keymap, so the cases do not depend on which key is
    // bound to it.
    const tui::KeyEvent key =
        std::holds_alternative<keymap::Action>(press)
            ? testing_support::key_for(t.app->resolved.keymap, std::get<keymap::Action>(press))
            : std::get<tui::KeyEvent>(press);
    running = t.app->handle_key(key);
    // Once handle_key has returned false no further key is sent, so a later press cannot turn
    // `running` back to true.
    if (!running) break;
  }
  EXPECT_EQ(snapshot(*t.app, running), expected) << c.name;
}

// Test names may hold only letters, digits and underscores, so the descriptive names cannot serve
// here and the index is used, from case0 on. Inserting a case in the middle renumbers those after
// it; the failure message carries the readable name.
INSTANTIATE_TEST_SUITE_P(Presses, KeyTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
