#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The URL slug of a headline: lower case, ASCII letters, digits and "_" kept, words joined with
// "-". "Apple's Q3 — Beats-Estimates!" gives "apples-q3-beats-estimates".
std::string slugify(std::string_view title);

}  // namespace ostrel
