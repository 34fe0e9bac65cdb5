// The small questions the views ask of an article: its link on the service's site, its impact
// on one symbol and its age.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "net/http.hpp"
#include "ostrel/model/endpoints.hpp"
#include "ostrel/model/published_time.hpp"
#include "ostrel/model/records.hpp"
#include "ostrel/model/slug.hpp"
#include "util/text.hpp"

namespace ostrel {

std::optional<std::string> Article::ostrel_url() const {
  const std::string_view uid = util::trim(original.uid);
  // The uid is the service's text: encoded it stays one path segment, but "." and ".." would
  // still step through the site's paths.
  if (uid.empty() || uid == "." || uid == "..") return std::nullopt;
  auto published = parse_published_time(original.time_published);
  if (!published) return std::nullopt;
  const std::string slug = slugify(original.title);
  if (slug.empty()) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(*published)};
  return fmt::format("{}/news/article/{:02}-{:02}/{}/{}", site_origin(),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     net::percent_encode(uid), slug);
}

const Impact* Article::impact_for(std::string_view symbol) const {
  const auto& insights = enrichment.ai_trading_insights;
  if (!insights) return nullptr;
  auto it = std::find_if(
      insights->ticker_analysis.begin(), insights->ticker_analysis.end(),
      [symbol](const TickerAnalysis& t) { return util::iequals_ascii(t.ticker, symbol); });
  if (it == insights->ticker_analysis.end() || !it->impact_analysis) return nullptr;
  return &*it->impact_analysis;
}

std::string Article::age(std::chrono::system_clock::time_point now) const {
  auto published = parse_published_time(original.time_published);
  if (!published) return {};
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - *published).count();
  const std::int64_t minutes = std::max<std::int64_t>(elapsed / 60, 0);
  if (elapsed < 3600) return fmt::format("{}m", minutes);
  if (elapsed < 86400) return fmt::format("{}h", minutes / 60);
  return fmt::format("{}d", minutes / 1440);
}

std::optional<std::chrono::system_clock::time_point> Article::age_changes(
    std::chrono::system_clock::time_point now) const {
  using std::chrono::seconds;
  auto published = parse_published_time(original.time_published);
  if (!published) return std::nullopt;
  const std::int64_t elapsed = std::chrono::duration_cast<seconds>(now - *published).count();
  // The unit age() counts in at this age; the text turns when the next whole one is reached.
  const std::int64_t unit = elapsed < 3600 ? 60 : elapsed < 86400 ? 3600 : 86400;
  // Before publication the text stays "0m" until a minute after it.
  const std::int64_t units = elapsed < 0 ? 1 : elapsed / unit + 1;
  return *published + seconds(units * unit);
}

}  // namespace ostrel
