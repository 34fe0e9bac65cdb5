// Key names of the [keybindings] table. A character or function key that parses is shown with
// a label that parses back to the same key, so what the help overlay shows can
// be typed into the file.

#include "check.hpp"
#include "keymap/keymap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto combo = keymap::parse_key(fuzz::text_of(data, size));
  if (!combo) return 0;
  static_cast<void>(keymap::is_reserved(*combo));
  const std::string label = keymap::combo_label(*combo);
  FUZZ_CHECK(!label.empty());
  // Named keys are labelled with symbols (⏎, ↑), and space with itself, which trimming removes.
  using Kind = tui::KeyCode::Kind;
  const bool labelled_by_name =
      combo->code.kind == Kind::F || (combo->code.kind == Kind::Char && combo->code.ch != U' ');
  if (!labelled_by_name) return 0;
  auto reparsed = keymap::parse_key(label);
  FUZZ_CHECK(reparsed.has_value());
  // Shift is spelled out for every key but characters (which spell it themselves), so a label
  // reads back as the same key.
  FUZZ_CHECK(*reparsed == *combo);
  return 0;
}
