#pragma once
// What the application asks of the news worker. Each command is self-contained: the worker
// keeps no feed state of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace ostrel {

namespace cmd {

// The API key changed; none removes it.
struct SetKey {
  std::optional<std::string> key;
  bool operator==(const SetKey&) const = default;
};

// A news page for one symbol, or for the whole market without symbol. With a cursor it is a
// further page of a feed already shown.
struct News {
  std::optional<std::string> symbol;
  std::optional<std::string> cursor;
  std::optional<std::uint8_t> min_score;
  bool operator==(const News&) const = default;
};

// The trending list.
struct Trending {
  bool operator==(const Trending&) const = default;
};

// A page of insider filings for one symbol.
struct Insider {
  std::string symbol;
  std::optional<std::string> cursor;
  std::optional<std::uint8_t> min_score;
  bool operator==(const Insider&) const = default;
};

}  // namespace cmd

using Cmd = std::variant<cmd::SetKey, cmd::News, cmd::Trending, cmd::Insider>;

}  // namespace ostrel
