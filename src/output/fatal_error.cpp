/*
 * Lays out an error chain as text, the outermost message first and its causes below in order.
 */
#include "output/fatal_error.hpp"

#include <fmt/format.h>

#include <vector>

namespace output {

std::string render_fatal_error(const util::Error& error) {
  std::string out = "Error: " + error.message() + "\n";
  std::vector<std::string> causes;
  for (const util::Error* e = error.cause(); e != nullptr; e = e->cause())
    causes.push_back(e->message());
  if (causes.empty()) return out;
  out += "\nCaused by:\n";
  // A lone cause gets no number; several count from 0, right-aligned in five columns.
  if (causes.size() == 1) return out + "    " + causes[0] + "\n";
  for (std::size_t i = 0; i < causes.size(); ++i) out += fmt::format("{:>5}: {}\n", i, causes[i]);
  return out;
}

}  // namespace output
