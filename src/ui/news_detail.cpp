// An article's short facts line and the Insider view's detail pane built on it.

#include <fmt/format.h>

#include "ostrel/model/money.hpp"
#include "tui/widgets/paragraph.hpp"
#include "ui/news.hpp"
#include "util/text.hpp"

namespace ui::news {

namespace {

// Gathers an article's known facts into short strings and draws them, between title and summary,
// in the detail pane. render_detail calls meta_line, which collects the facts in display order and
// leaves the joining to its caller. The sentiment comes from the impact on the given symbol or,
// failing that, on the article's first ticker; the lookup may still return null, so meta_line
// tests it before use. Insider trades add their own facts through a helper.
const ostrel::Impact* impact_or_first_ticker(const ostrel::Article& article,
                                             std::string_view symbol) {
  auto impact = article.impact_for(symbol);
  if (!impact && !article.enrichment.tickers.empty()) {
    impact = article.impact_for(article.enrichment.tickers.front());
  }
  return impact;
}

// The trade of a filing that names its side: "SELL $2.5M", then the plan mark.
void add_insider_facts(const ostrel::InsiderEvent& insider, std::vector<std::string>& facts) {
  // Without a side nothing is added, not even the plan mark, which would have no trade to refer
  // to.
  if (!insider.side) return;
  std::string side = util::unicode_upper(*insider.side);
  if (insider.total_value_usd) side.append(" ").append(ostrel::fmt_usd(*insider.total_value_usd));
  facts.push_back(std::move(side));
  if (insider.is_10b5_1) facts.emplace_back("10b5-1 plan");
}

}  // namespace

// Any line set other than Plain is drawn with rounded corners.
tui::Block bordered_block(const theme::Theme& theme, tui::Style border_style) {
  return tui::Block()
      .borders(tui::Borders::All)
      .border_type(theme.borders == theme::Borders::Plain ? tui::BorderType::Plain
                                                          : tui::BorderType::Rounded)
      .border_style(border_style);
}

std::vector<std::string> meta_line(const ostrel::Article& article, std::string_view symbol,
                                   Clock::time_point now) {
  const auto& original = article.original;
  const auto& enrichment = article.enrichment;
  std::vector<std::string> facts;
  // The domain wins over the source name; with both empty, the list simply starts with a later
  // fact.
  if (!original.source_domain.empty()) {
    facts.push_back(original.source_domain);
  } else if (!original.source.empty()) {
    facts.push_back(original.source);
  }
  if (std::string age = article.age(now); !age.empty()) facts.push_back(age + " ago");
  if (enrichment.category) facts.push_back(*enrichment.category);
  // Added unconditionally, with 0 for a missing score, so the returned list is never empty.
  facts.push_back(fmt::format("score {}", enrichment.relevance_score.value_or(0)));

  const auto& insights = enrichment.ai_trading_insights;
  // Folds two nested optionals into one pointer, so the novelty and actionability checks below
  // need a single null test.
  const ostrel::TradingValue* value =
      insights && insights->news_trading_value ? &*insights->news_trading_value : nullptr;
  // A value above zero proves the optional is set, which makes the dereference in the next step
  // valid.
  if (value && value->information_novelty.value_or(0) > 0) {
    facts.push_back(fmt::format("nov {}", *value->information_novelty));
  }
  // Gives "positive" alone, or the word, a slash and the confidence when that is known. An impact
  // without a sentiment adds nothing.
  if (auto impact = impact_or_first_ticker(article, symbol); impact && impact->sentiment) {
    facts.push_back(impact->confidence
                        ? fmt::format("{}/{}", *impact->sentiment, *impact->confidence)
                        : *impact->sentiment);
  }
  if (value && value->actionability_score) {
    facts.push_back(fmt::format("act {}", *value->actionability_score));
  }
  if (article.insider) add_insider_facts(*article.insider, facts);
  // A count above one also guarantees that sources_count holds a value to print.
  if (article.sources_count.value_or(0) > 1) {
    facts.push_back(fmt::format("×{} outlets", *article.sources_count));
  }
  if (!enrichment.tickers.empty()) {
    facts.push_back(fmt::format("{}", fmt::join(enrichment.tickers, ", ")));
  }
  return facts;
}

// A null `article` means nothing is selected; the frame and its key hints are drawn anyway, so the
// pane keeps its place on screen.
void render_detail(tui::Frame& frame, tui::Rect area, const ostrel::Article* article,
                   std::string_view symbol, const theme::Theme& theme) {
  tui::Block block = bordered_block(theme, tui::fg(theme.border))
                         .title_bottom(hint_title(" article ", "· ⏎ open · v card ", theme));
  if (!article) {
    frame.render(block, area);
    return;
  }
  tui::Text text{
      tui::Line(article->original.title, tui::modifier(tui::Modifier::Bold)),
      tui::Line(fmt::format("{}", fmt::join(meta_line(*article, symbol), " · ")),
                tui::modifier(tui::Modifier::Dim)),
      tui::Line(article->original.summary),
  };
  frame.render(tui::Paragraph(std::move(text)).block(std::move(block)).wrap(), area);
}

}  // namespace ui::news
