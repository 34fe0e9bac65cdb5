#pragma once
// The README's configuration keys. The README is committed, not built, so the tool rewrites the
// lines between its two marker lines in place (`make docs`), and a test fails while they differ
// from what the program's tables give.

#include <string>
#include <string_view>

namespace docs {

// The lines that open and close the written part; the rest of each marker line is free text.
inline constexpr std::string_view README_BEGIN = "<!-- config:begin";
inline constexpr std::string_view README_END = "<!-- config:end";

// The configuration keys as Markdown: a table of the top-level keys, then a heading, the
// description and a table of keys for each table of the file.
std::string readme_config();

// `readme` with the lines between its marker lines replaced by readme_config(); throws DocsError
// when either marker line is missing (the end must follow the beginning).
std::string with_readme_config(const std::string& readme);

}  // namespace docs
