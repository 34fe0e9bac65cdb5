#pragma once
// Filling the fields of a text: a field is a name between two at signs, looked up in a list the
// caller gives. An unknown name is an error, so that a typo fails the build rather than leaving a
// hole in a document.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace docs {

// What stops the documentation tool: the message names what is wrong.
struct DocsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A field's text, or none when the name is not one of the list's.
using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

// `text` with every field replaced; throws DocsError for an unknown or unclosed field.
std::string fill(const std::string& text, const Lookup& lookup);

}  // namespace docs
