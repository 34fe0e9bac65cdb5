#include "once/format.hpp"

#include <nlohmann/json.hpp>

#include "once/once.hpp"
#include "once/record.hpp"

namespace once {

namespace {

constexpr std::array<std::string_view, ALL_FORMATS.size()> FORMAT_NAMES{"text", "json", "csv"};

std::string json_string(const std::string& text) {
  // The text is valid UTF-8 by now (made one line), so the escaping cannot throw.
  return nlohmann::json(text).dump();
}

// {"symbol":"AAPL","price":227.55,...}: every member always present, null where a fact is
// missing, so that every line has the same shape.
std::string json_line(const Record& record) {
  std::string out = "{";
  for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
    if (i > 0) out += ',';
    out += json_string(std::string(FIELD_NAMES[i])) + ':';
    const Value& value = record[i];
    if (!value.text) {
      out += "null";
    } else {
      out += value.is_number ? *value.text : json_string(*value.text);
    }
  }
  return out + "}";
}

// RFC 4180: a field with a comma or a double quote is quoted, its quotes doubled. Line breaks
// cannot occur: every text is one line by now.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csv_line(const Record& record) {
  std::string out;
  for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
    if (i > 0) out += ',';
    if (record[i].text) out += csv_field(*record[i].text);
  }
  return out;
}

}  // namespace

std::string_view format_name(Format format) {
  return FORMAT_NAMES[static_cast<std::size_t>(format)];
}

std::optional<Format> parse_format(std::string_view name) {
  for (Format format : ALL_FORMATS) {
    if (format_name(format) == name) return format;
  }
  return std::nullopt;
}

std::optional<std::string> header(Format format) {
  if (format != Format::Csv) return std::nullopt;
  std::string names;
  for (std::string_view name : FIELD_NAMES) {
    if (!names.empty()) names += ',';
    names += name;
  }
  return names;
}

std::string output_line(Format format, const std::string& requested,
                        const util::Result<market::TickerData>& result) {
  switch (format) {
    case Format::Text:
      return text_line(requested, result);
    case Format::Json:
      return json_line(record_of(requested, result));
    case Format::Csv:
      return csv_line(record_of(requested, result));
  }
  return text_line(requested, result);
}

}  // namespace once
