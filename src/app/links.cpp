// The link that `open` hands to the browser.

#include "app/app.hpp"

namespace app {

namespace {

constexpr std::string_view kTag = "utm_source=ostrel-tui";

// The link with the program's tag, before any fragment; a link already tagged by anyone stays.
std::string tagged(std::string link) {
  if (link.find("utm_source=") != std::string::npos) return link;
  const std::size_t hash = link.find('#');
  const std::string_view before = std::string_view(link).substr(0, hash);
  const char separator = before.find('?') != std::string_view::npos ? '&' : '?';
  std::string out(before);
  out += separator;
  out += kTag;
  if (hash != std::string::npos) out += link.substr(hash);
  return out;
}

}  // namespace

std::string App::article_url(const ostrel::Article& item) const {
  const bool original = !current_view().service_links || config.news_open == "original";
  std::string link = original ? item.original.url : item.ostrel_url().value_or(item.original.url);
  return tagged(std::move(link));
}

}  // namespace app
