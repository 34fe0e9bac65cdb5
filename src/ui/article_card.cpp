// The card of one article: each section only where the service supplied its data.

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "market/price_format.hpp"
#include "ostrel/model/money.hpp"
#include "ui/article.hpp"
#include "ui/news.hpp"
#include "util/text.hpp"

namespace ui::article {

namespace {

using tui::Line;
using tui::Modifier;
using tui::Span;

constexpr tui::Style kDim = tui::modifier(Modifier::Dim);
// Caps the analyses looked at, so one without an impact still uses up a place.
constexpr std::size_t kMaxImpacts = 4;
constexpr std::size_t kMaxEntities = 3;

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  return fmt::format("{}", fmt::join(parts, separator));
}

// A blank line and the section's heading.
void open_section(std::vector<Line>& lines, std::string_view heading, const theme::Theme& theme) {
  lines.emplace_back("");
  lines.emplace_back(heading, tui::fg(theme.accent));
}

// Accepts the text only if all of it is a finite number. from_chars stops at the first character
// it can't use, so "12.5 USD" is refused by the check on ptr, and it also reads "inf" and "nan",
// which isfinite refuses.
std::optional<double> parse_price(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The first match wins: a given title is preferred to the flags, and an officer who is also a
// director shows as "Officer". An empty result means no role is known. The title is returned as a
// view, so the event must outlive it.
std::string_view insider_role(const ostrel::InsiderEvent& insider) {
  if (!insider.insider_title.empty()) return insider.insider_title;
  if (insider.is_officer) return "Officer";
  if (insider.is_director) return "Director";
  if (insider.is_ten_percent_owner) return "10% owner";
  return {};
}

// Collects only the fields that are present, in reading order: side, shares, price, total, code.
// An empty result tells add_trade() there is nothing to show.
std::vector<std::string> trade_facts(const ostrel::InsiderEvent& insider) {
  std::vector<std::string> facts;
  if (insider.side) facts.push_back(util::unicode_upper(*insider.side));
  if (insider.shares) facts.push_back(ostrel::fmt_shares(*insider.shares) + " sh");
  if (insider.avg_price_usd) {
    const auto price = parse_price(*insider.avg_price_usd);
    // A price that doesn't parse is shown as it came, without the dollar sign.
    facts.push_back(price ? "@ $" + market::format_price(*price) : "@ " + *insider.avg_price_usd);
  }
  if (insider.total_value_usd) facts.push_back("= " + ostrel::fmt_usd(*insider.total_value_usd));
  if (insider.transaction_code)
    facts.push_back(fmt::format("(code {})", *insider.transaction_code));
  return facts;
}

std::vector<std::string> identity_facts(const ostrel::InsiderEvent& insider) {
  std::vector<std::string> facts;
  if (!insider.insider_name.empty()) {
    // The role is shown only in brackets after a name; without a name it is left out.
    const std::string_view role = insider_role(insider);
    facts.push_back(role.empty() ? insider.insider_name
                                 : fmt::format("{} ({})", insider.insider_name, role));
  }
  if (insider.transaction_date) facts.push_back(*insider.transaction_date);
  if (insider.is_10b5_1) facts.emplace_back("pre-arranged 10b5-1 plan");
  return facts;
}

// Both lists are gathered before the section is opened, so a heading never stands without a line
// under it.
void add_trade(std::vector<Line>& lines, const ostrel::InsiderEvent& insider,
               const theme::Theme& theme) {
  const auto trade = trade_facts(insider);
  const auto identity = identity_facts(insider);
  if (trade.empty() && identity.empty()) return;
  open_section(lines, "Trade", theme);
  if (!trade.empty()) lines.emplace_back("  " + joined(trade, " "));
  if (!identity.empty()) lines.emplace_back("  " + joined(identity, " · "), kDim);
}

// Builds one line from differently styled spans: the ticker, then the sentiment and the confidence
// where present. Only the exact words "positive" and "negative" get an arrow and a colour; other
// text, such as "neutral" or "Positive", is shown dimmed as it is.
Line impact_heading(const std::string& ticker, const ostrel::Impact& impact,
                    const theme::Theme& theme) {
  Line heading(Span(ticker, tui::fg(theme.accent).with(Modifier::Bold)));
  if (impact.sentiment) {
    const std::string& sentiment = *impact.sentiment;
    if (sentiment == "positive") {
      heading.spans.emplace_back(" ▲ positive", tui::fg(theme.pos));
    } else if (sentiment == "negative") {
      heading.spans.emplace_back(" ▼ negative", tui::fg(theme.neg));
    } else {
      heading.spans.emplace_back(" · " + sentiment, kDim);
    }
  }
  if (impact.confidence) {
    heading.spans.emplace_back(fmt::format(" · {} confidence", *impact.confidence), kDim);
  }
  return heading;
}

void add_impacts(std::vector<Line>& lines, const ostrel::Insights& insights,
                 const theme::Theme& theme) {
  const auto& analyses = insights.ticker_analysis;
  for (std::size_t i = 0; i < analyses.size() && i < kMaxImpacts; ++i) {
    if (!analyses[i].impact_analysis) continue;
    const ostrel::Impact& impact = *analyses[i].impact_analysis;
    // Each impact starts its own section, without open_section(), because its heading has several
    // styles.
    lines.emplace_back("");
    lines.push_back(impact_heading(analyses[i].ticker, impact, theme));
    if (impact.price_impact_prediction) {
      lines.emplace_back("  price: " + *impact.price_impact_prediction);
    }
    // The summary is preferred and the reasoning is used only when there is none; with neither,
    // the line is left out.
    if (const auto& text = impact.summary ? impact.summary : impact.reasoning) {
      lines.emplace_back("  " + *text, kDim);
    }
  }
}

void add_trading_value(std::vector<Line>& lines, const ostrel::TradingValue& value,
                       const theme::Theme& theme) {
  std::vector<std::string> facts;
  if (value.actionability_score) facts.push_back("actionability " + *value.actionability_score);
  // A missing novelty and one of zero are treated alike and left out.
  if (value.information_novelty.value_or(0) > 0) {
    facts.push_back(fmt::format("novelty {}", *value.information_novelty));
  }
  if (value.timing_relevance) facts.push_back("timing: " + *value.timing_relevance);
  if (facts.empty()) return;
  open_section(lines, "Trading value", theme);
  lines.emplace_back("  " + joined(facts, " · "));
}

// Type and description are optional: "oil" with type "commodity" and description "crude futures"
// gives "oil (commodity): crude futures", and the name alone gives "oil".
std::string entity_text(const ostrel::KeyEntity& entity) {
  std::string text = entity.name;
  if (entity.type) text += fmt::format(" ({})", *entity.type);
  if (entity.description) text += ": " + *entity.description;
  return text;
}

void add_context(std::vector<Line>& lines, const ostrel::ContextEnhancement& context,
                 const theme::Theme& theme) {
  // The section is built apart, because whether it needs a heading is known only once each part
  // has been tried.
  std::vector<Line> body;
  if (context.background_context) body.emplace_back("  " + *context.background_context);
  if (!context.key_entities.empty()) {
    std::vector<std::string> entities;
    // Entities beyond the first three are dropped without a sign that there were more.
    for (std::size_t i = 0; i < context.key_entities.size() && i < kMaxEntities; ++i) {
      entities.push_back(entity_text(context.key_entities[i]));
    }
    body.emplace_back("  entities: " + joined(entities, "; "), kDim);
  }
  if (context.market_relevance_summary) {
    body.emplace_back("  market: " + *context.market_relevance_summary, kDim);
  }
  if (body.empty()) return;
  open_section(lines, "Context", theme);
  // Appends the lines after the heading by moving them, which spares copying their text.
  std::move(body.begin(), body.end(), std::back_inserter(lines));
}

void add_other_views(std::vector<Line>& lines, const ostrel::Perspectives& views,
                     const theme::Theme& theme) {
  // Two fields decide whether the section exists, so they are tested directly rather than
  // collected in a list first.
  if (!views.contrarian_view && !views.overlooked_factors) return;
  open_section(lines, "Other views", theme);
  if (views.contrarian_view) lines.emplace_back("  contrarian: " + *views.contrarian_view);
  if (views.overlooked_factors) lines.emplace_back("  overlooked: " + *views.overlooked_factors);
}

}  // namespace

// The order of the calls is the order on the card. Each add_ function appends to the same list and
// puts a blank line before what it adds, so a skipped section leaves no gap.
std::vector<Line> card_lines(const ostrel::Article& article, std::string_view symbol,
                             const theme::Theme& theme) {
  std::vector<Line> lines;
  lines.reserve(16);
  // The title and the facts line are added without a condition, so the result has at least two
  // lines.
  lines.emplace_back(article.original.title, tui::modifier(Modifier::Bold));
  lines.emplace_back(joined(news::meta_line(article, symbol), " · "), kDim);
  if (!article.original.summary.empty()) {
    lines.emplace_back("");
    lines.emplace_back(article.original.summary);
  }
  if (article.insider) add_trade(lines, *article.insider, theme);
  // Insights can be present without a trading value, so that part has its own check inside.
  if (const auto& insights = article.enrichment.ai_trading_insights) {
    add_impacts(lines, *insights, theme);
    if (insights->news_trading_value)
      add_trading_value(lines, *insights->news_trading_value, theme);
  }
  if (const auto& context = article.enrichment.news_context_enhancement) {
    add_context(lines, *context, theme);
  }
  // The insights are tested a second time so that the other views come after the context, at the
  // end of the card.
  if (const auto& insights = article.enrichment.ai_trading_insights;
      insights && insights->alternative_perspectives) {
    add_other_views(lines, *insights->alternative_perspectives, theme);
  }
  return lines;
}

}  // namespace ui::article
