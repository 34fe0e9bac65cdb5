// The Insider view's summary lines and filing rows.

#include <fmt/format.h>

#include <variant>

#include "ostrel/model/money.hpp"
#include "ui/insider.hpp"
#include "ui/news.hpp"
#include "util/text.hpp"

namespace ui::insider {

namespace {

using tui::Span;

// Turns insider data into styled text: a summary block from the feed's payload and one table row
// per filing. The functions keep no state; the time, theme and symbol come in as arguments. For a
// row, the direction word is worked out first and then used twice, for the arrow cell and for the
// title's colour, so the two agree. Age, score, arrow and title cells follow the same helpers as
// the news list, while ownership, plan and value are built here.
constexpr tui::Style kDim = tui::modifier(tui::Modifier::Dim);
constexpr std::size_t kTopInsiders = 3;
constexpr int kFixedColumns = 28;  // six fixed columns, separators, borders and the mark

// " {amount}" for a money figure the service sent, else nothing.
std::string amount_part(const std::optional<std::string>& value) {
  // The leading space is part of the result, so callers append it straight after a count or a name
  // and an absent figure leaves no stray gap.
  return value ? std::string(" ").append(ostrel::fmt_usd(*value)) : std::string();
}

// Reads like "Name (Title) $2.5M ×3"; an empty title, an absent value or a count of zero drops its
// part along with its punctuation.
std::string top_insider_text(const ostrel::TopInsider& top) {
  std::string text = top.name;
  if (!top.title.empty()) text += fmt::format(" ({})", top.title);
  text += amount_part(top.net_value);
  if (top.transaction_count > 0) text += fmt::format(" ×{}", top.transaction_count);
  return text;
}

// An empty list still yields a blank line, which keeps the summary at two lines whenever there is
// one.
tui::Line top_line(const std::vector<ostrel::TopInsider>& tops) {
  if (tops.empty()) return tui::Line("");
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < tops.size() && i < kTopInsiders; ++i) {
    entries.push_back(top_insider_text(tops[i]));
  }
  return tui::Line(fmt::format(" top: {}", fmt::join(entries, " · ")), kDim);
}

// Matches parts of the lowercased title, sale words first, so a title holding both "sold" and
// "bought" counts as negative.
std::optional<std::string> direction_from_title(const std::string& title) {
  const std::string lower = util::unicode_lower(title);
  auto has = [&lower](std::string_view word) { return lower.find(word) != std::string::npos; };
  if (has("sold") || has("sale")) return "negative";
  if (has("bought") || has("purchase") || has("buy") || has("acquired")) return "positive";
  return std::nullopt;
}

// An empty optional equals neither word, so an unknown direction and "neutral" both keep the
// default style.
tui::Style title_style(const std::optional<std::string>& word, const theme::Theme& theme) {
  if (word == "positive") return tui::fg(theme.pos);
  if (word == "negative") return tui::fg(theme.neg);
  return {};
}

std::string_view ownership_mark(const std::optional<std::string>& form) {
  if (form == "direct") return "D";
  if (form == "indirect") return "I";
  return " ";
}

}  // namespace

std::vector<tui::Line> summary_lines(const std::optional<ostrel::FeedPayload>& payload,
                                     const theme::Theme& theme) {
  // Null in two cases: there is no payload, or the payload holds another kind of summary. Both end
  // in the single "unavailable" line below, so callers get one line or two.
  const auto* summary = payload ? std::get_if<ostrel::InsiderSummary>(&*payload) : nullptr;
  if (!summary) return {tui::Line(" 30d summary unavailable", kDim)};
  tui::Line counts{
      Span(fmt::format(" {}d  ", summary->days), kDim),
      Span(fmt::format("{} filings · ", summary->total_transactions)),
      Span(fmt::format("▲ {} buys{}", summary->buy_count, amount_part(summary->buy_value_usd)),
           tui::fg(theme.pos)),
      Span(" · ", kDim),
      Span(fmt::format("▼ {} sells{}", summary->sell_count, amount_part(summary->sell_value_usd)),
           tui::fg(theme.neg)),
      Span(fmt::format(" · {}% under 10b5-1 plans", summary->pct_10b5_1), kDim),
  };
  return {std::move(counts), top_line(summary->top_insiders)};
}

std::optional<std::string> direction(const ostrel::Article& article, std::string_view symbol) {
  // A stated side settles the matter: a value other than "buy" or "sell" gives "neutral" and the
  // title is not consulted.
  if (article.insider && article.insider->side) {
    const std::string& side = *article.insider->side;
    if (side == "buy") return "positive";
    if (side == "sell") return "negative";
    return "neutral";
  }
  if (auto word = direction_from_title(article.original.title)) return word;
  // The impact's own sentiment may be absent, in which case the result is empty as well.
  if (auto impact = article.impact_for(symbol)) return impact->sentiment;
  return std::nullopt;
}

// Adds seven cells in a fixed order. Each branch adds exactly one, blank if need be, because a
// skipped cell would shift the later ones into the wrong columns.
tui::Row filing_row(const ostrel::Article& article, std::string_view symbol,
                    std::chrono::system_clock::time_point now, const theme::Theme& theme,
                    bool unseen, std::size_t title_width) {
  const auto word = direction(article, symbol);
  const auto& score = article.enrichment.relevance_score;
  const auto* insider = article.insider ? &*article.insider : nullptr;
  std::vector<tui::Line> cells;
  cells.reserve(7);
  cells.emplace_back(article.age(now), news::is_fresh(article, now) ? tui::fg(theme.accent) : kDim);
  // A missing score is printed as 0, padded to two characters so that the digits line up with 10.
  cells.emplace_back(fmt::format("{:>2}", score.value_or(0)), news::score_style(score, theme));
  cells.push_back(news::sentiment_cell(word, theme));
  const std::string_view ownership = ownership_mark(article.original.ownership_form);
  cells.emplace_back(ownership, ownership == " " ? tui::Style{} : kDim);
  if (insider && insider->is_10b5_1) {
    cells.emplace_back("p", kDim);
  } else {
    cells.emplace_back(" ");
  }
  if (insider && insider->total_value_usd) {
    cells.emplace_back(fmt::format("{:>8}", ostrel::fmt_usd(*insider->total_value_usd)), kDim);
  } else {
    cells.emplace_back(" ");
  }
  cells.push_back(news::title_cell(article.original.title, title_style(word, theme), unseen, theme,
                                   title_width));
  return tui::Row(std::move(cells));
}

// A width of 100 leaves 72 for titles. The comparison comes before the cast because a negative
// difference would turn into a huge unsigned number.
std::size_t title_width(int width) {
  return width < kFixedColumns ? 0 : static_cast<std::size_t>(width - kFixedColumns);
}

}  // namespace ui::insider
