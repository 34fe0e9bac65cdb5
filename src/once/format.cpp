#include "once/format.hpp"

#include <nlohmann/json.hpp>

#include "once/once.hpp"
#include "once/record.hpp"

namespace once {

namespace {

constexpr std::array<std::string_view, ALL_ONCE_FORMATS.size()> FORMAT_NAMES{"text", "json", "csv"};

std::string json_string(const std::string& text) {
  // The text is valid UTF-8 by now (made one line), so the escaping cannot throw.
  return nlohmann::json(text).dump();
}

// {"symbol":"AAPL","price":227.55,...}: every member always present, null where a fact is
// missing, so that every line has the same shape.
std::string json_line(const OnceRecord& record) {
  std::string out = "{";
  for (std::size_t i = 0; i < ONCE_FIELD_COUNT; ++i) {
    if (i > 0) out += ',';
    out += json_string(std::string(ONCE_FIELD_NAMES[i])) + ':';
    const OnceValue& value = record[i];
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

std::string csv_line(const OnceRecord& record) {
  std::string out;
  for (std::size_t i = 0; i < ONCE_FIELD_COUNT; ++i) {
    if (i > 0) out += ',';
    if (record[i].text) out += csv_field(*record[i].text);
  }
  return out;
}

}  // namespace

std::string_view format_name(OnceFormat format) {
  return FORMAT_NAMES[static_cast<std::size_t>(format)];
}

std::optional<OnceFormat> parse_once_format(std::string_view name) {
  for (OnceFormat format : ALL_ONCE_FORMATS) {
    if (format_name(format) == name) return format;
  }
  return std::nullopt;
}

std::optional<std::string> once_header(OnceFormat format) {
  if (format != OnceFormat::Csv) return std::nullopt;
  std::string header;
  for (std::string_view name : ONCE_FIELD_NAMES) {
    if (!header.empty()) header += ',';
    header += name;
  }
  return header;
}

std::string once_output_line(OnceFormat format, const std::string& requested,
                             const util::Result<market::TickerData>& result) {
  switch (format) {
    case OnceFormat::Text:
      return once_line(requested, result);
    case OnceFormat::Json:
      return json_line(once_record(requested, result));
    case OnceFormat::Csv:
      return csv_line(once_record(requested, result));
  }
  return once_line(requested, result);
}

}  // namespace once
