#pragma once
// Shared pieces of the news, article and insider view tests: a theme whose colour slots all
// differ (so a cell's colour names its role), article builders, and reading rendered text back
// by cell position.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/model/records.hpp"
#include "support/distinct_theme.hpp"
#include "support/test_app.hpp"
#include "theme/theme.hpp"
#include "tui/buffer.hpp"
#include "tui/frame.hpp"
#include "util/time.hpp"

namespace news_test {

using Clock = std::chrono::system_clock;

// A fixed "now" with whole seconds, so ages and freshness are exact.
inline Clock::time_point fixed_now() {
  return Clock::time_point(std::chrono::seconds(1'722'456'000));  // 2024-07-31T20:00:00Z
}

inline std::string published_before(Clock::time_point now, std::chrono::seconds ago) {
  const auto at = std::chrono::floor<std::chrono::seconds>(now - ago);
  return util::format_rfc3339(at.time_since_epoch().count());
}

// Builds an article step by step: make().title("t").score(9).tickers({"AAPL"}).
class make {
 public:
  make() : a_(testing_support::make_article("u1", "Apple beats estimates")) {}

  make& uid(std::string v) {
    a_.original.uid = std::move(v);
    return *this;
  }
  make& title(std::string v) {
    a_.original.title = std::move(v);
    return *this;
  }
  make& published(std::string rfc3339) {
    a_.original.time_published = std::move(rfc3339);
    return *this;
  }
  make& score(std::int64_t v) {
    a_.enrichment.relevance_score = v;
    return *this;
  }
  make& category(std::string v) {
    a_.enrichment.category = std::move(v);
    return *this;
  }
  make& tickers(std::vector<std::string> v) {
    a_.enrichment.tickers = std::move(v);
    return *this;
  }
  make& sources(std::optional<std::int64_t> v) {
    a_.sources_count = v;
    return *this;
  }
  // An impact on `ticker` with this sentiment (none: an impact without sentiment).
  make& impact(std::string ticker, std::optional<std::string> sentiment) {
    ostrel::Impact impact;
    impact.sentiment = std::move(sentiment);
    insights().ticker_analysis.push_back(ostrel::TickerAnalysis{std::move(ticker), impact});
    return *this;
  }
  make& novelty(std::optional<std::int64_t> v) {
    ostrel::TradingValue value;
    value.information_novelty = v;
    insights().news_trading_value = value;
    return *this;
  }

  operator ostrel::Article() const { return a_; }  // NOLINT
  ostrel::Article get() const { return a_; }

 private:
  ostrel::Insights& insights() {
    auto& insights = a_.enrichment.ai_trading_insights;
    if (!insights) insights.emplace();
    return *insights;
  }

  ostrel::Article a_;
};

// Articles "u0".."u{n-1}" titled "story 0".. with scores 7.
inline std::vector<ostrel::Article> numbered_articles(std::size_t n) {
  std::vector<ostrel::Article> out;
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(make().uid("u" + std::to_string(i)).title("story " + std::to_string(i)).score(7));
  }
  return out;
}

// Position (column, row) of the first cell where `text` starts, reading cell symbols.
inline std::optional<std::pair<int, int>> locate(const tui::Buffer& buf, std::string_view text) {
  const auto& area = buf.area();
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      std::string run;
      for (int cx = x; cx < area.right() && run.size() < text.size(); ++cx) {
        run += buf.at(cx, y).symbol();
      }
      if (run.starts_with(text)) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

inline bool contains(const tui::Buffer& buf, std::string_view text) {
  return locate(buf, text).has_value();
}

// The whole screen as text, one row per line (for failure messages).
inline std::string dump(const tui::Buffer& buf) {
  std::string out;
  for (int y = buf.area().y; y < buf.area().bottom(); ++y) out += buf.row_text(y) + "\n";
  return out;
}

template <class Draw>
tui::Buffer draw(int width, int height, Draw&& fn) {
  tui::Buffer buf(tui::Rect{0, 0, width, height});
  tui::Frame frame(buf);
  fn(frame);
  return buf;
}

// The text of a line, its spans joined.
inline std::string text_of(const tui::Line& line) {
  std::string out;
  for (const auto& span : line.spans) out += span.content;
  return out;
}

}  // namespace news_test
