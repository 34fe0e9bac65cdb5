// Writing a Config as TOML. Written by hand rather than through the TOML library's formatter
// because that one sorts keys, and the file should read in the order of the settings.

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "config/config.hpp"
#include "util/text.hpp"

namespace config {

namespace {

struct Unwritable {
  std::string message;
};

std::string toml_string(std::string_view text) {
  if (!util::valid_utf8(text)) throw Unwritable{"text is not valid UTF-8"};
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string key_text(std::string_view key) {
  const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
  return bare ? std::string(key) : toml_string(key);
}

std::string value_text(const std::string& value) { return toml_string(value); }
std::string value_text(bool value) { return value ? "true" : "false"; }
std::string value_text(std::int64_t value) { return std::to_string(value); }
std::string value_text(std::uint64_t value) {
  // TOML integers are signed 64-bit; a larger value could not be read back.
  if (value > static_cast<std::uint64_t>(INT64_MAX)) throw Unwritable{"integer out of range"};
  return std::to_string(value);
}

template <class T>
std::string value_text(const std::vector<T>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += value_text(values[i]);
  }
  return out + "]";
}

std::string value_text(const KeysSpec& spec) {
  return std::visit([](const auto& keys) { return value_text(keys); }, spec);
}

class Document {
 public:
  template <class T>
  void put(std::string_view key, const T& value) {
    text_ += key_text(key) + " = " + value_text(value) + "\n";
  }
  template <class T>
  void put(std::string_view key, const std::optional<T>& value) {
    if (value) put(key, *value);
  }
  void table(std::string_view name) { text_ += "\n[" + std::string(name) + "]\n"; }
  template <class Map>
  void put_all(const Map& entries) {
    for (const auto& [key, value] : entries) put(key, value);
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

util::Result<std::string> to_toml(const Config& config) {
  try {
    Document doc;
    doc.put("source", config.source);
    doc.put("watchlist", config.watchlist);
    doc.put("every", config.every);
    doc.put("range", config.range);
    doc.put("interval", config.interval);
    doc.put("news_open", config.news_open);
    if (!config.keys.empty()) {
      doc.table("keys");
      doc.put_all(config.keys);
    }
    if (const auto& ui = config.ui) {
      doc.table("ui");
      doc.put("default_view", ui->default_view);
      doc.put("news_layout", ui->news_layout);
      doc.put("news_scope", ui->news_scope);
      doc.put("borders", ui->borders);
      doc.put("news_min_score", ui->news_min_score);
      doc.put("insider_min_score", ui->insider_min_score);
      doc.put("ostrel_ttl_secs", ui->ostrel_ttl_secs);
    }
    if (const auto& chart = config.chart) {
      doc.table("chart");
      doc.put("style", chart->style);
      doc.put("sma", chart->sma);
      doc.put("rsi", chart->rsi);
      doc.put("sma_fast", chart->sma_fast);
      doc.put("sma_slow", chart->sma_slow);
      doc.put("rsi_period", chart->rsi_period);
      doc.put("right_margin_pct", chart->right_margin_pct);
      doc.put("presets", chart->presets);
    }
    if (config.theme) {
      doc.table("theme");
      doc.put_all(*config.theme);
    }
    if (config.keybindings) {
      doc.table("keybindings");
      doc.put_all(*config.keybindings);
    }
    return doc.take();
  } catch (const Unwritable& e) {
    return util::fail(e.message);
  }
}

}  // namespace config
