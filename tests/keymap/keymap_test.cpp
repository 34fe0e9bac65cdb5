/*
 * Checks how key names become key combos, how combos become actions, and how configured bindings
 * are settled against the defaults. Text goes through `parse_key` and terminal events through
 * `from_key_event`; both must give the same normalized `KeyCombo`, or a bound key would not match
 * the key pressed. `from_bindings` takes a map from action names to one key or a list and reports
 * each dropped entry in a warnings vector, whose exact text and order the tests pin. When two
 * actions want one key, the earlier action in the enum keeps it.
 */
#include "keymap/keymap.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string_view>

using testing::ElementsAre;
using KeysSpec = config::KeysSpec;
using Bindings = std::map<std::string, KeysSpec>;
using Keys = std::vector<keymap::KeyCombo>;

namespace {

using Mods = tui::KeyModifiers;
// Shorthand for a character combo. Case is part of the character, so `ch('t')` and `ch('T')` are
// different keys.
keymap::KeyCombo ch(char32_t c, Mods mods = Mods::None) {
  return keymap::KeyCombo::character(c, mods);
}
constexpr Mods CTRL = Mods::Ctrl;
constexpr Mods ALT = Mods::Alt;
constexpr Mods SHIFT = Mods::Shift;

// Warnings come back through the reference, so a test that compares them exactly starts with an
// empty vector of its own.
keymap::Keymap bind(const Bindings& bindings, std::vector<std::string>& warnings) {
  return keymap::Keymap::from_bindings(bindings, warnings);
}

}  // namespace

// Pins a few entries by hand, then walks the whole table to check that names, help texts and
// defaults agree with one another. Names are matched with their case, so `Quit` finds nothing
// while `quit` does.
TEST(Actions, NamesHelpAndDefaultsLineUp) {
  EXPECT_EQ(keymap::action_name(keymap::Action::Quit), "quit");
  EXPECT_EQ(keymap::action_name(keymap::Action::PrevTheme), "prev_theme");
  EXPECT_EQ(keymap::action_help(keymap::Action::Down), "move down; last article row loads more");
  EXPECT_EQ(keymap::action_help(keymap::Action::NextTheme), "next color preset (Save keeps it)");
  EXPECT_FALSE(keymap::action_from_name("Quit").has_value());
  // ElementsAre also checks the order, which matters because the first key is the one shown when
  // several actions share a label.
  EXPECT_THAT(keymap::default_keys(keymap::Action::Open),
              ElementsAre(keymap::KeyCombo::named(keymap::Key::Enter), ch('o')));
  EXPECT_THAT(keymap::default_keys(keymap::Action::ScoreUp), ElementsAre(ch('+'), ch('=')));
  EXPECT_THAT(keymap::default_keys(keymap::Action::PrevPreset), ElementsAre(ch('T')));
  EXPECT_THAT(keymap::default_keys(keymap::Action::Alert), ElementsAre(ch('A')));

  // Every action of the table, in enum order: a [keybindings] name and a help text of its own,
  // and default keys that configuration could not take (reserved) and no other action holds.
  ASSERT_EQ(keymap::ALL_ACTIONS.size(), keymap::ACTION_COUNT);
  const keymap::Keymap defaults = keymap::Keymap::defaults();
  std::set<std::string_view> names;
  std::set<std::string_view> helps;
  // The index is cast to an Action and compared with the table entry, so the enum values must run
  // from 0 without gaps and in table order. An action added in one place and not the other fails
  // here.
  for (std::size_t i = 0; i < keymap::ACTION_COUNT; ++i) {
    const keymap::Action action = keymap::ALL_ACTIONS[i];
    const std::string_view name = keymap::action_name(action);
    SCOPED_TRACE(name);
    EXPECT_EQ(action, static_cast<keymap::Action>(i));
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos);
    // `insert` returns false in `second` for a value already in the set, which is how a repeated
    // name is caught.
    EXPECT_TRUE(names.insert(name).second) << "a second action with this name";
    EXPECT_EQ(keymap::action_from_name(name), action);
    EXPECT_FALSE(keymap::action_help(action).empty());
    EXPECT_TRUE(helps.insert(keymap::action_help(action)).second) << "a second action's help";
    const std::vector<keymap::KeyCombo> keys = keymap::default_keys(action);
    EXPECT_FALSE(keys.empty());
    for (const keymap::KeyCombo& key : keys) {
      SCOPED_TRACE(keymap::combo_label(key));
      EXPECT_FALSE(keymap::is_reserved(key));
      EXPECT_EQ(defaults.lookup(key), action);  // an earlier action holding it would win
    }
  }
  // The defaults never conflict.
  std::vector<std::string> warnings;
  // Conflicts are resolved in place, so a copy of the defaults has to come out both without
  // warnings and equal to what went in.
  keymap::Keymap resolved = keymap::Keymap::defaults();
  resolved.resolve_conflicts(warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(resolved, defaults);
}

// Prefixes and key names ignore case, but a single letter keeps its own: `PgUp` and `pagedown`
// both parse, while `q` and `Q` stay apart. Outer spaces are trimmed.
TEST(KeyNames, Grammar) {
  struct Case {
    std::string text;
    keymap::KeyCombo expected;
  };
  // Shift never stays on a character: `shift-t` becomes `T` without a modifier, while `shift-1`
  // and `shift-é` leave the character as it is. On named keys such as Up it stays, and shift with
  // tab turns into BackTab. Prefixes may come in either order or be repeated, and in `ctrl--` the
  // last dash is the key itself.
  const Case cases[] = {
      {"q", ch('q')},
      {"  Q ", ch('Q')},
      {"T", ch('T')},
      {"shift-t", ch('T')},
      {"Shift-T", ch('T')},
      {"shift-1", ch('1')},
      {"shift-é", ch(U'é')},
      {"ctrl-x", ch('x', CTRL)},
      {"ALT-CTRL-x", ch('x', CTRL | ALT)},
      {"ctrl-ctrl-x", ch('x', CTRL)},
      {"ctrl--", ch('-', CTRL)},
      {"-", ch('-')},
      {"ctrl-5", ch('5', CTRL)},
      {"F1", keymap::KeyCombo::function(1)},
      {"f12", keymap::KeyCombo::function(12)},
      {"alt-f5", keymap::KeyCombo::function(5, ALT)},
      {"shift-up", keymap::KeyCombo::named(keymap::Key::Up, SHIFT)},
      {"PgUp", keymap::KeyCombo::named(keymap::Key::PageUp)},
      {"pagedown", keymap::KeyCombo::named(keymap::Key::PageDown)},
      {"return", keymap::KeyCombo::named(keymap::Key::Enter)},
      {"tab", keymap::KeyCombo::named(keymap::Key::Tab)},
      {"shift-tab", keymap::KeyCombo::named(keymap::Key::BackTab)},
      {"backtab", keymap::KeyCombo::named(keymap::Key::BackTab)},
      // BackTab is shift already: with shift written out it must still match a Shift+Tab.
      {"shift-backtab", keymap::KeyCombo::named(keymap::Key::BackTab)},
      {"ctrl-shift-backtab", keymap::KeyCombo::named(keymap::Key::BackTab, CTRL)},
      {"shift-space", ch(' ')},
      {"ctrl-space", ch(' ', CTRL)},
      {"del", keymap::KeyCombo::named(keymap::Key::Delete)},
      {"Insert", keymap::KeyCombo::named(keymap::Key::Insert)},
      {"backspace", keymap::KeyCombo::named(keymap::Key::Backspace)},
      {"home", keymap::KeyCombo::named(keymap::Key::Home)},
      {"esc", keymap::KeyCombo::named(keymap::Key::Esc)},
  };
  for (const Case& c : cases) {
    const auto parsed = keymap::parse_key(c.text);
    // The assertion comes before the dereference below, and the streamed text is evaluated only on
    // failure, so `error()` is not called on a key that parsed.
    ASSERT_TRUE(parsed.has_value()) << c.text << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

// Function keys end at f12 and start at f1, and a prefix needs a key after it. The message quotes
// the untrimmed input, so two spaces appear as `"  "`.
TEST(KeyNames, BadKeysNameTheTextAsWritten) {
  for (std::string text : {"ctrl-", "alt-", "f13", "f0", "", "  ", "shift-", "bogus", "ctrl-qq"}) {
    const auto parsed = keymap::parse_key(text);
    ASSERT_FALSE(parsed.has_value()) << text;
    EXPECT_EQ(parsed.error().message(),
              "bad key \"" + text + "\" (grammar: [ctrl-][alt-][shift-]key)");
  }
}

// A combo label is the text for one key, `action_labels` lists all the keys of one action, and
// `labels` joins one key from each of several actions.
TEST(KeyLabels, SingleKeysAndGroups) {
  EXPECT_EQ(keymap::combo_label(keymap::KeyCombo::named(keymap::Key::Enter)), "⏎");
  EXPECT_EQ(keymap::combo_label(keymap::KeyCombo::named(keymap::Key::BackTab)), "shift-tab");
  EXPECT_EQ(keymap::combo_label(keymap::KeyCombo::named(keymap::Key::Up, SHIFT)), "shift-↑");
  EXPECT_EQ(keymap::combo_label(ch('x', CTRL | ALT)), "ctrl-alt-x");
  EXPECT_EQ(keymap::combo_label(keymap::KeyCombo::function(11)), "f11");
  EXPECT_EQ(keymap::combo_label(keymap::KeyCombo::named(keymap::Key::PageDown)), "pgdn");
  EXPECT_EQ(keymap::combo_label(keymap::KeyCombo::named(keymap::Key::Delete)), "delete");
  EXPECT_EQ(keymap::combo_label(ch(U'é')), "é");

  const keymap::Keymap map = keymap::Keymap::defaults();
  const auto labels = [&](std::initializer_list<keymap::Action> actions) {
    return map.labels(std::vector<keymap::Action>(actions));
  };
  // Only the first key of each action is used: Up holds `↑ k` but gives `↑`. Symbols are joined
  // directly, as in `↑↓`, and a slash separates them once a label is a letter or word, as in
  // `t/T`.
  EXPECT_EQ(labels({keymap::Action::Up, keymap::Action::Down}), "↑↓");
  EXPECT_EQ(labels({keymap::Action::NextView, keymap::Action::PrevView}), "tab/shift-tab");
  EXPECT_EQ(labels({keymap::Action::ScoreUp, keymap::Action::ScoreDown}), "+-");
  EXPECT_EQ(labels({keymap::Action::NextPreset, keymap::Action::PrevPreset}), "t/T");
  EXPECT_EQ(labels({keymap::Action::Help}), "?");
  EXPECT_EQ(labels({}), "");
  EXPECT_EQ(map.action_labels(keymap::Action::Up), "↑ k");
  EXPECT_EQ(map.action_labels(keymap::Action::ScoreUp), "+ =");

  // A non-ASCII letter is wordy too, and actions without keys are skipped.
  std::vector<std::string> warnings;
  // Giving `x` to quit strips cycle_layout of its only key, which makes it the keyless action for
  // the checks below. One wordy label is enough to bring in the slash, hence `ж/↓`.
  keymap::Keymap custom = bind({{"up", "ж"}, {"quit", "x"}}, warnings);
  EXPECT_EQ(custom.labels(std::vector{keymap::Action::Up, keymap::Action::Down}), "ж/↓");
  EXPECT_EQ(custom.labels(std::vector{keymap::Action::CycleLayout, keymap::Action::Help}), "?");
  EXPECT_EQ(custom.action_labels(keymap::Action::CycleLayout), "");
}

// A configured key replaces the default, so `q` no longer quits. The contested `x` was
// cycle_layout's default, so there is nothing left to fall back to and the action ends with no
// key, which takes a second warning.
TEST(KeyBindings, QuitTakingAnotherActionsKey) {
  std::vector<std::string> warnings;
  const keymap::Keymap map = bind({{"quit", "x"}}, warnings);
  EXPECT_EQ(map.lookup(ch('x')), keymap::Action::Quit);
  EXPECT_EQ(map.lookup(ch('q')), std::nullopt);
  EXPECT_TRUE(map.keys(keymap::Action::CycleLayout).empty());
  EXPECT_THAT(warnings,
              ElementsAre("[keybindings] cycle_layout: \"x\" is taken by quit, dropping it",
                          "[keybindings] cycle_layout: left without any key"));
}

// The opposite outcome: toggle_sma loses its configured `q` to quit, but its default `m` is still
// free and comes back.
TEST(KeyBindings, LaterActionFallsBackToItsDefaults) {
  std::vector<std::string> warnings;
  const keymap::Keymap map = bind({{"toggle_sma", "q"}}, warnings);
  EXPECT_THAT(map.keys(keymap::Action::ToggleSma), ElementsAre(ch('m')));
  EXPECT_EQ(map.lookup(ch('q')), keymap::Action::Quit);
  EXPECT_THAT(warnings, ElementsAre("[keybindings] toggle_sma: \"q\" is taken by quit, dropping it",
                                    "[keybindings] toggle_sma: falling back to its default keys"));
}

// `F1` and `f1` parse to the same combo, so the second is dropped without a warning and the order
// of the rest is kept.
TEST(KeyBindings, ListsDuplicatesAndReplacement) {
  std::vector<std::string> warnings;
  const keymap::Keymap map = bind(
      {{"help", std::vector<std::string>{"F1", "f1", "?"}}, {"up", std::vector<std::string>{"w"}}},
      warnings);
  EXPECT_THAT(map.keys(keymap::Action::Help), ElementsAre(keymap::KeyCombo::function(1), ch('?')));
  EXPECT_THAT(map.keys(keymap::Action::Up), ElementsAre(ch('w')));  // defaults are not kept
  EXPECT_EQ(map.lookup(ch('k')), std::nullopt);
  // `front()` is evaluated only if the check fails, and then the vector has an element.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Reserved keys are dropped before conflicts are looked at, so the second warning reads "no usable
// keys" and not the "falling back" of a lost conflict. Extra modifiers do not free Esc or ctrl-c:
// `alt-esc` and `ctrl-alt-c` are refused too.
TEST(KeyBindings, ReservedKeysAreDropped) {
  for (std::string key : {"esc", "ctrl-c", "5", "ctrl-alt-c", "alt-esc", "ctrl-z", "ctrl-l"}) {
    std::vector<std::string> warnings;
    const keymap::Keymap map = bind({{"next_view", key}}, warnings);
    EXPECT_THAT(map.keys(keymap::Action::NextView),
                ElementsAre(keymap::KeyCombo::named(keymap::Key::Tab)))
        << key;
    EXPECT_THAT(warnings,
                ElementsAre("[keybindings] next_view: \"" + key + "\" is reserved, dropping it",
                            "[keybindings] next_view: no usable keys, keeping the default"));
  }
  std::vector<std::string> warnings;
  // Near neighbours of reserved keys stay usable: `5` is reserved but `ctrl-5` is not, `0` is
  // free, and `ctrl-C` with a capital is a different combo from `ctrl-c`.
  const keymap::Keymap map =
      bind({{"next_view", std::vector<std::string>{"ctrl-5", "0", "ctrl-C"}}}, warnings);
  EXPECT_THAT(map.keys(keymap::Action::NextView),
              ElementsAre(ch('5', CTRL), ch('0'), ch('C', CTRL)));
  EXPECT_TRUE(warnings.empty());
}

// The bindings sit in a std::map, so warnings follow its byte order, not the order written here:
// `Quit` comes before `card` because capitals sort first. One bad key does not spoil a list, so
// card keeps `V`, while an empty list counts as no usable keys and leaves refresh on `r`.
TEST(KeyBindings, UnknownActionsBadKeysAndEmptyListsInNameOrder) {
  std::vector<std::string> warnings;
  const keymap::Keymap map = bind({{"Quit", "z"},
                                   {"refresh", std::vector<std::string>{}},
                                   {"card", std::vector<std::string>{"ctrl-", "V"}},
                                   {"zoom", "z"}},
                                  warnings);
  EXPECT_THAT(map.keys(keymap::Action::Card), ElementsAre(ch('V')));
  EXPECT_THAT(map.keys(keymap::Action::Refresh), ElementsAre(ch('r')));
  EXPECT_EQ(map.lookup(ch('z')), std::nullopt);
  EXPECT_THAT(
      warnings,
      ElementsAre("[keybindings] unknown action \"Quit\", ignoring it",
                  "[keybindings] card: bad key \"ctrl-\" (grammar: [ctrl-][alt-][shift-]key)",
                  "[keybindings] refresh: no usable keys, keeping the default",
                  "[keybindings] unknown action \"zoom\", ignoring it"));
}

// All three spellings must give one combo, and so take the same key away from its default holder.
TEST(KeyBindings, ShiftSpellingsBindTheSameKey) {
  for (std::string spelling : {"Shift-T", "shift-t", "T"}) {
    std::vector<std::string> warnings;
    const keymap::Keymap map = bind({{"refresh", spelling}}, warnings);
    EXPECT_THAT(map.keys(keymap::Action::Refresh), ElementsAre(ch('T'))) << spelling;
    // prev_preset comes later and loses its only key to refresh.
    EXPECT_TRUE(map.keys(keymap::Action::PrevPreset).empty());
  }
}

// A terminal may report shift along with a capital or BackTab. The key already says as much, so
// the modifier must not stop the match.
TEST(KeyLookup, ShiftIsDroppedFromCharactersAndBackTab) {
  const keymap::Keymap map = keymap::Keymap::defaults();
  EXPECT_EQ(map.lookup(keymap::KeyCombo::named(keymap::Key::BackTab, SHIFT)),
            keymap::Action::PrevView);
  EXPECT_EQ(map.lookup(ch('T', SHIFT)), keymap::Action::PrevPreset);
  EXPECT_EQ(map.lookup(ch('P', SHIFT)), keymap::Action::PrevTheme);
  EXPECT_EQ(map.lookup(keymap::KeyCombo::named(keymap::Key::Enter)), keymap::Action::Open);
  EXPECT_EQ(map.lookup(ch('=')), keymap::Action::ScoreUp);
  // Shift on other named keys is kept: shift-up is a key of its own, not up.
  EXPECT_EQ(map.lookup(keymap::KeyCombo::named(keymap::Key::Up, SHIFT)),
            keymap::Action::MoveSymbolUp);
  EXPECT_EQ(map.lookup(keymap::KeyCombo::named(keymap::Key::Left, SHIFT)), std::nullopt);
  EXPECT_EQ(map.lookup(ch('q', CTRL)), std::nullopt);
  EXPECT_EQ(map.lookup(keymap::KeyCombo::function(3)), std::nullopt);

  std::vector<std::string> warnings;
  // The configured binding takes `shift-up` from move_symbol_up, while plain up keeps its action,
  // as the two are separate keys.
  const keymap::Keymap custom = bind({{"refresh", "shift-up"}}, warnings);
  EXPECT_EQ(custom.lookup(keymap::KeyCombo::named(keymap::Key::Up, SHIFT)),
            keymap::Action::Refresh);
  EXPECT_EQ(custom.lookup(keymap::KeyCombo::named(keymap::Key::Up)), keymap::Action::Up);
}

// What the terminal reports becomes the key the bindings hold.
TEST(KeyLookup, KeyEventsBecomeCombos) {
  using tui::KeyCode;
  struct Case {
    tui::KeyEvent event;
    keymap::KeyCombo combo;
  };
  // Shift is dropped from a character without changing it: `x` with ctrl, alt and shift stays a
  // small `x`, unlike `shift-t` in the configuration, which becomes `T`. Up keeps its shift, and
  // BackTab loses it.
  const Case cases[] = {
      {{KeyCode::character(U'T'), SHIFT}, ch('T')},
      {{KeyCode::of(keymap::Key::BackTab), SHIFT}, keymap::KeyCombo::named(keymap::Key::BackTab)},
      {{KeyCode::character(U'x'), CTRL | ALT | SHIFT}, ch('x', CTRL | ALT)},
      {{KeyCode::of(keymap::Key::Up), SHIFT | CTRL},
       keymap::KeyCombo::named(keymap::Key::Up, SHIFT | CTRL)},
      {{KeyCode::function(5), ALT}, keymap::KeyCombo::function(5, ALT)},
      {{KeyCode::of(keymap::Key::Enter)}, keymap::KeyCombo::named(keymap::Key::Enter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tui::describe(c.event));
    EXPECT_EQ(keymap::from_key_event(c.event), c.combo);
  }
  const keymap::Keymap map = keymap::Keymap::defaults();
  EXPECT_EQ(map.lookup(keymap::from_key_event({KeyCode::of(keymap::Key::BackTab), SHIFT})),
            keymap::Action::PrevView);
  EXPECT_EQ(map.lookup(keymap::from_key_event({KeyCode::character(U'P'), SHIFT})),
            keymap::Action::PrevTheme);
}

// A raw control character in the file is no key a terminal reports; taking it would get round
// the reserved Esc and ctrl-c.
TEST(KeyBindings, RawControlCharactersAreBadKeys) {
  // The NUL key needs the count constructor, since a plain literal would end at the zero byte and
  // test the empty string instead. The last two entries put a control character behind a prefix.
  const std::string keys[] = {std::string(1, '\0'), "\x1b",    "\x03", "\x7f", "\x1f",
                              "\xc2\x85",  // U+0085, a C1 control
                              "ctrl-\x1b",          "alt-\x03"};
  for (const std::string& key : keys) {
    // PrintToString escapes the raw bytes, so a failure can be read in the output.
    SCOPED_TRACE(testing::PrintToString(key));
    EXPECT_FALSE(keymap::parse_key(key).has_value());
    std::vector<std::string> warnings;
    const keymap::Keymap map = bind({{"next_view", key}}, warnings);
    EXPECT_THAT(map.keys(keymap::Action::NextView),
                ElementsAre(keymap::KeyCombo::named(keymap::Key::Tab)));
    EXPECT_THAT(warnings,
                ElementsAre("[keybindings] next_view: bad key \"" + key +
                                "\" (grammar: [ctrl-][alt-][shift-]key)",
                            "[keybindings] next_view: no usable keys, keeping the default"));
  }
  // The characters just past the control ranges stay keys.
  EXPECT_EQ(keymap::parse_key("\xc2\xa1").value_or(ch('?')), ch(U'\u00a1'));
  // The fallback `?` differs from the expected key, so a failed parse shows up as a mismatch. `~`
  // is 0x7E, right below the refused 0x7F.
  EXPECT_EQ(keymap::parse_key("~").value_or(ch('?')), ch('~'));
}

// Hundreds of thousands of keys for one action, every one listed twice: each is taken once, in
// order. Settling them must not compare every key with every other.
TEST(KeyBindings, AHugeKeyListIsSettledKeyByKey) {
  // The range runs from 0x10000 to 0x593DF (65536 + 299999 = 365535), above the surrogates and
  // below the Unicode limit of 0x10FFFF, so every value is a valid character.
  constexpr char32_t FIRST = 0x10000;
  constexpr std::size_t COUNT = 300'000;
  std::vector<std::string> names;
  names.reserve(2 * COUNT);
  // The second pass repeats the whole list, which puts each duplicate 300,000 entries after its
  // first copy, so comparing neighbours would not find it. Checking each new key against all the
  // earlier ones would take about 45 billion comparisons in the first pass alone.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < COUNT; ++i) {
      // The label of a plain character is the character itself, so it serves as the name that
      // `parse_key` reads back.
      names.push_back(keymap::combo_label(ch(FIRST + static_cast<char32_t>(i))));
    }
  }
  std::vector<std::string> warnings;
  const keymap::Keymap map = bind({{"refresh", names}}, warnings);
  EXPECT_TRUE(warnings.empty());
  const auto& keys = map.keys(keymap::Action::Refresh);
  // This has to stop the test on a mismatch, because `front()` and `back()` on an empty list are
  // undefined.
  ASSERT_EQ(keys.size(), COUNT);
  EXPECT_EQ(keys.front(), ch(FIRST));
  EXPECT_EQ(keys.back(), ch(FIRST + COUNT - 1));
  EXPECT_EQ(map.lookup(ch(FIRST + COUNT / 2)), keymap::Action::Refresh);
  EXPECT_EQ(map.lookup(ch('r')), std::nullopt);  // the default key is replaced
}
