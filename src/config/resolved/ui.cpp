// The [ui] table: first view, news layout and scope, score minimums, feed time-to-live.

#include "config/resolved/checks.hpp"

namespace config {

namespace {

using checks::Warnings;

// View titles compared ignoring ASCII case.
void resolve_view(const std::string& value, views::ViewId& view, Warnings& warnings) {
  for (const views::ViewTraits& row : views::VIEW_TRAITS) {
    if (util::iequals_ascii(row.title, value)) {
      view = row.id;
      return;
    }
  }
  std::string list;
  for (const views::ViewTraits& row : views::VIEW_TRAITS) {
    if (!list.empty()) list += ", ";
    list += util::ascii_lower(row.title);
  }
  warnings.push_back(checks::unknown("[ui] default_view", value, "one of " + list,
                                     util::ascii_lower(views::view_title(view))));
}

void resolve_score(std::optional<std::int64_t> value, std::string_view name, std::uint8_t& score,
                   Warnings& warnings) {
  checks::bounded<std::int64_t>(value, 1, 10, "[ui] " + std::string(name), score, warnings);
}

}  // namespace

void resolve_ui(const std::optional<UiConfig>& ui, Resolved& r) {
  if (!ui) return;
  if (ui->default_view) resolve_view(*ui->default_view, r.default_view, r.warnings);

  constexpr checks::Choices<NewsLayout, 2> LAYOUTS{
      {{"side", NewsLayout::Side}, {"stacked", NewsLayout::Stacked}}};
  checks::choose(ui->news_layout, LAYOUTS, "[ui] news_layout", "side or stacked", r.news_layout,
                 r.warnings);

  constexpr checks::Choices<NewsScope, 3> SCOPES{{{"ticker", NewsScope::Ticker},
                                                  {"market", NewsScope::Market},
                                                  {"trending", NewsScope::Trending}}};
  checks::choose(ui->news_scope, SCOPES, "[ui] news_scope", "ticker, market or trending",
                 r.news_scope, r.warnings);

  resolve_score(ui->news_min_score, "news_min_score", r.news_min_score, r.warnings);
  resolve_score(ui->insider_min_score, "insider_min_score", r.insider_min_score, r.warnings);

  std::int64_t ttl_secs = r.ttl.count();
  checks::bounded<std::int64_t>(ui->ostrel_ttl_secs, 30, 86400, "[ui] ostrel_ttl_secs", ttl_secs,
                                r.warnings);
  r.ttl = std::chrono::seconds(ttl_secs);
}

}  // namespace config
