#pragma once
// How a warning about the configuration file shows the value it is about.

#include <toml++/toml.h>

#include <string>

namespace config {

// The value about as it was written: quoted when a string, listed when a list ("[\"1d\", 5]"),
// "a table" for a table; cut after 40 characters. A secret shows only its kind ("an integer").
std::string shown_value(const toml::node& node, bool secret);

}  // namespace config
