// The cells of one article row, shared by the News view, the Split panel and the Insider view.

#include <fmt/format.h>

#include <array>
#include <utility>

#include "ostrel/model/published_time.hpp"
#include "ui/news.hpp"

namespace ui::news {

namespace {

using tui::Constraint;
using tui::Modifier;

// Builds table rows for articles, along with the column widths those rows need. article_rows goes
// through a feed and asks the app whether each article is unseen; article_row then assembles the
// cells from small helpers for score, sentiment, category and title. The flags in RowContext
// decide which cells a row has, and article_widths takes the same choices as its arguments. Both
// must be given matching values, or cells and columns no longer line up.
constexpr tui::Style kDim = tui::modifier(Modifier::Dim);
constexpr auto kFreshFor = std::chrono::seconds(900);

// Labels are at most eight characters long, which fits the category column of article_widths. The
// array's size is written out, so a new entry needs a higher count.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kCategoryLabels{{
    {"ipo", "ipo"},
    {"crypto", "crypto"},
    {"insider", "insider"},
    {"earnings", "earnings"},
    {"technology", "tech"},
    {"regulation", "reg"},
    {"geopolitics", "geo"},
    {"commodities", "commod"},
    {"market_movers", "movers"},
    {"macro_economy", "macro"},
    {"sector_analysis", "sector"},
    {"corporate_actions", "corp"},
    {"mergers_acquisitions", "m&a"},
}};

// Empty when the insights, the trading value inside them or the novelty itself is missing.
std::optional<std::int64_t> novelty_of(const ostrel::Article& article) {
  const auto& insights = article.enrichment.ai_trading_insights;
  if (!insights || !insights->news_trading_value) return std::nullopt;
  return insights->news_trading_value->information_novelty;
}

std::string joined_tickers(const std::vector<std::string>& tickers) {
  return fmt::format("{}", fmt::join(tickers, ","));
}

}  // namespace

// The returned view points into the constant table, so it stays valid after the call.
std::string_view category_label(const std::optional<std::string>& category) {
  if (!category) return {};
  for (const auto& [name, label] : kCategoryLabels) {
    if (name == *category) return label;
  }
  return {};
}

// A missing score counts as 0 and is dimmed. The upper bound matters too: an 11 would be dimmed
// rather than bold.
tui::Style score_style(std::optional<std::int64_t> score, const theme::Theme& theme) {
  const std::int64_t s = score.value_or(0);
  if (s >= 8 && s <= 10) return tui::fg(theme.score_high).with(Modifier::Bold);
  if (s == 6 || s == 7) return {};
  return kDim;
}

// The order here has to follow the order in which article_row adds its cells: `stacked` pairs with
// ctx.novelty, and `multi_symbol` with the flag of the same name. The result has five columns at
// least and seven when both are set.
std::vector<Constraint> article_widths(bool multi_symbol, bool stacked) {
  std::vector<Constraint> widths{Constraint::Length(4), Constraint::Length(2)};
  if (stacked) widths.push_back(Constraint::Length(2));
  if (multi_symbol) {
    widths.push_back(Constraint::Length(12));
    widths.push_back(Constraint::Length(3));
  } else {
    widths.push_back(Constraint::Length(2));
  }
  widths.push_back(Constraint::Length(8));
  widths.push_back(Constraint::Min(20));
  return widths;
}

int fixed_columns_width(const std::vector<Constraint>& widths) {
  // Starts from the number of columns, one extra cell for each, then adds the fixed lengths; the
  // title's Min(20) adds no length. For a single symbol without novelty that is 5 + 4 + 2 + 2 + 8
  // = 21.
  int sum = static_cast<int>(widths.size());
  for (const auto& c : widths) {
    if (c.kind == Constraint::Kind::Length) sum += c.value;
  }
  return sum;
}

tui::Line title_cell(std::string_view title, tui::Style style, bool unseen,
                     const theme::Theme& theme, std::size_t width) {
  // The unseen mark takes two characters out of the same width, so at 40 a seen title gets 40 and
  // an unseen one 38. Widths below 2 give 0, since the unsigned subtraction would wrap around.
  if (!unseen) return tui::Line(ellipsize(title, width), style);
  return tui::Line{tui::Span("● ", tui::fg(theme.accent)),
                   tui::Span(ellipsize(title, width < 2 ? 0 : width - 2), style)};
}

tui::Line sentiment_cell(const std::optional<std::string>& sentiment, const theme::Theme& theme) {
  if (!sentiment) return tui::Line(" ");
  if (*sentiment == "positive") return tui::Line("▲", tui::fg(theme.pos));
  if (*sentiment == "negative") return tui::Line("▼", tui::fg(theme.neg));
  return tui::Line("·", kDim);
}

bool is_fresh(const ostrel::Article& article, Clock::time_point now) {
  const auto published = ostrel::parse_published_time(article.original.time_published);
  // A time that cannot be parsed is never fresh. A future one gives a negative difference below,
  // which passes the test.
  if (!published) return false;
  return now - *published < kFreshFor;
}

tui::Row article_row(const ostrel::Article& article, const RowContext& ctx, bool unseen) {
  const auto& enrichment = article.enrichment;
  std::vector<tui::Line> cells;
  cells.reserve(8);
  cells.emplace_back(article.age(ctx.now),
                     is_fresh(article, ctx.now) ? tui::fg(ctx.theme.accent) : kDim);
  cells.emplace_back(fmt::format("{:>2}", enrichment.relevance_score.value_or(0)),
                     score_style(enrichment.relevance_score, ctx.theme));
  if (ctx.novelty) {
    const auto novelty = novelty_of(article);
    // Zero and negative novelty are shown as blanks, like a missing one, but the cell is still
    // added to hold its column.
    cells.emplace_back(novelty && *novelty > 0 ? fmt::format("{:>2}", *novelty) : "  ");
  }
  if (ctx.multi_symbol) {
    cells.emplace_back(joined_tickers(enrichment.tickers), tui::modifier(Modifier::Bold));
    const std::int64_t count = article.sources_count.value_or(0);
    // A count of one, or none, says nothing about reprints, so only two and up are printed.
    if (count > 1) {
      cells.emplace_back(fmt::format("×{}", count), kDim);
    } else {
      cells.emplace_back("   ");
    }
  } else {
    const auto impact = article.impact_for(ctx.symbol);
    cells.push_back(sentiment_cell(impact ? impact->sentiment : std::nullopt, ctx.theme));
  }
  cells.emplace_back(category_label(enrichment.category), kDim);
  cells.push_back(title_cell(article.original.title, {}, unseen, ctx.theme, ctx.title_width));
  return tui::Row(std::move(cells));
}

std::vector<tui::Row> article_rows(const std::vector<ostrel::Article>& articles,
                                   const RowContext& ctx, const app::App& app,
                                   const std::string& key) {
  std::vector<tui::Row> rows;
  rows.reserve(articles.size());
  for (const auto& article : articles) {
    // `key` must name the feed that `articles` came from, because the unseen state is looked up
    // under it.
    rows.push_back(article_row(article, ctx, app.news.is_unseen(key, article)));
  }
  return rows;
}

}  // namespace ui::news
