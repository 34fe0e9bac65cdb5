// The [ui] table: first view, news layout and scope, row order, mouse, score minimums, feed
// time-to-live.

#include "config/resolved/checks.hpp"

namespace config {

namespace {

using checks::Warnings;

// View titles compared ignoring ASCII case.
void resolve_view(const std::string& value, views::ViewId& view, Warnings& warnings) {
  // The first row whose title matches wins. The view is assigned on a match and nowhere else, so
  // an unknown title leaves it at the value the caller passed in.
  for (const views::ViewTraits& row : views::VIEW_TRAITS) {
    if (util::iequals_ascii(row.title, value)) {
      view = row.id;
      return;
    }
  }
  // Reached for a title that no row matched. The accepted names come from the same table as the
  // search, so a view added there shows up in the warning without a change here.
  std::string list;
  for (const views::ViewTraits& row : views::VIEW_TRAITS) {
    if (!list.empty()) list += ", ";
    list += util::ascii_lower(row.title);
  }
  // The view is still untouched at this point, so its own title can be given as the value that
  // stays in force.
  warnings.push_back(checks::unknown("[ui] default_view", value, "one of " + list,
                                     util::ascii_lower(views::view_title(view))));
}

constexpr checks::Choices<SortOrder, static_cast<std::size_t>(SortOrder::Count)> SORTS{{
    {"list", SortOrder::List},
    {"symbol", SortOrder::Symbol},
    {"change_down", SortOrder::ChangeFalling},
    {"change_up", SortOrder::ChangeRising},
    {"price", SortOrder::Price},
}};

// sort_name indexes SORTS by enum value, so two rows in each other's place would swap their names.
// The table's size comes from SortOrder::Count, which makes this loop cover each enumerator.
constexpr bool sorts_in_enum_order() {
  for (std::size_t i = 0; i < SORTS.size(); ++i) {
    if (SORTS[i].second != static_cast<SortOrder>(i)) return false;
  }
  return true;
}
static_assert(sorts_in_enum_order(), "SORTS needs one row per SortOrder, in enum order");

void resolve_score(std::optional<std::int64_t> value, std::string_view name, std::uint8_t& score,
                   Warnings& warnings) {
  // The accepted range is 1 to 10, which fits the 8-bit score. The caller gives the bare key name
  // and the table prefix is added here.
  checks::bounded<std::int64_t>(value, 1, 10, "[ui] " + std::string(name), score, warnings);
}

}  // namespace

// There is no range check: the order must be a real enumerator, since SortOrder::Count would index
// one past the last row.
std::string_view sort_name(SortOrder order) { return SORTS[static_cast<std::size_t>(order)].first; }

void resolve_ui(const std::optional<UiConfig>& ui, Resolved& r) {
  // A file without a [ui] table leaves the resolved settings as they came in.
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

  // SORTS also serves sort_name, so a name accepted here is the one written back for that order.
  // The list of names in the message is typed by hand and has to follow a change to SORTS.
  checks::choose(ui->sort, SORTS, "[ui] sort", "list, symbol, change_down, change_up or price",
                 r.sort, r.warnings);
  if (ui->mouse) r.mouse = *ui->mouse;
  if (ui->bell) r.bell = *ui->bell;

  resolve_score(ui->news_min_score, "news_min_score", r.news_min_score, r.warnings);
  resolve_score(ui->insider_min_score, "insider_min_score", r.insider_min_score, r.warnings);

  // The limits are checked on a plain integer, which starts from the present time-to-live. If it
  // is not assigned, the conversion back yields the same duration. The range runs from 30 seconds
  // to 86400, one day.
  std::int64_t ttl_secs = r.ttl.count();
  checks::bounded<std::int64_t>(ui->ostrel_ttl_secs, 30, 86400, "[ui] ostrel_ttl_secs", ttl_secs,
                                r.warnings);
  r.ttl = std::chrono::seconds(ttl_secs);
}

}  // namespace config
