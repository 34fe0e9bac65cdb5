#pragma once
// The input sequences that are not keys: bracketed paste, SGR mouse reports and focus reports.
// They are recognised on raw terminal bytes before the key decoder sees them, because the key
// decoder would turn their bytes into keys (a pasted "q" would quit, a mouse report's digits
// would switch views).

#include <cstddef>
#include <optional>
#include <string_view>

#include "tui/input.hpp"

namespace tui {

struct ScannedSequence {
  enum class Kind : std::uint8_t {
    NotSpecial,  // the bytes start with something else: hand them to the key decoder
    Partial,     // the bytes are the start of a special sequence that has not fully arrived
    Complete,    // a whole sequence of `length` bytes; `event` is empty when it is dropped
  };
  Kind kind = Kind::NotSpecial;
  std::size_t length = 0;
  std::optional<Event> event;
  // While Partial: a paste has begun (its end may be far away, so it deserves a longer wait).
  bool in_paste = false;
};

// Looks at the start of `bytes` only. `paste_searched`: how many bytes of an unfinished paste
// were already searched for its end (a long paste arrives in many reads).
ScannedSequence scan_sequence(std::string_view bytes, std::size_t paste_searched = 0);

// What an unfinished sequence that waited long enough becomes: a paste delivers what arrived,
// a torn mouse report is dropped, and anything else (such as "ESC [" alone, which is Alt+[)
// goes to the key decoder (NotSpecial).
ScannedSequence give_up_sequence(std::string_view bytes);

inline constexpr std::string_view kPasteBegin = "\x1b[200~";
inline constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace tui
