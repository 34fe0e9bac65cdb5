// Fills the manual page and the shell completions from the program's own tables, so that the
// values they list (ranges, intervals, sources, presets, --once formats, keys, the configuration
// file's keys) are spelled in one place, the code, and a new value reaches every one of them with
// the next build; and rewrites the README's list of configuration keys from the same tables.
//
//   ostrel-docs TEMPLATE OUTPUT           a template; a manual page when OUTPUT ends in .1
//   ostrel-docs --readme README OUTPUT    README with its configuration keys rewritten
//
// OUTPUT "-" is standard output. A field of a template is a name between two at signs; an
// unknown name fails the build rather than leaving a hole.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "fill.hpp"
#include "man_blocks.hpp"
#include "markup.hpp"
#include "readme.hpp"
#include "values.hpp"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw docs::DocsError("cannot read " + path);
  return text.str();
}

void write_file(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << std::flush;
    if (!std::cout) throw docs::DocsError("cannot write standard output");
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw docs::DocsError("cannot write " + path);
}

// A manual page takes the roff blocks, and every plain value as literal roff text; any other
// template takes the plain values as they are.
docs::Lookup template_lookup(const std::string& output) {
  if (std::filesystem::path(output).extension() != ".1") return docs::value_named;
  return [](const std::string& name) -> std::optional<std::string> {
    if (auto block = docs::man_block(name)) return block;
    if (auto value = docs::value_named(name)) return docs::roff(*value);
    return std::nullopt;
  };
}

}  // namespace

int main(int argc, char** argv) {
  const bool readme = argc == 4 && std::string(argv[1]) == "--readme";
  if (argc != 3 && !readme) {
    std::cerr << "usage: ostrel-docs TEMPLATE OUTPUT\n"
                 "       ostrel-docs --readme README OUTPUT\n";
    return 2;
  }
  const std::string input = argv[argc - 2];
  const std::string output = argv[argc - 1];
  try {
    const std::string text = read_file(input);
    write_file(output,
               readme ? docs::with_readme_config(text) : docs::fill(text, template_lookup(output)));
  } catch (const docs::DocsError& error) {
    std::cerr << "ostrel-docs: " << input << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
