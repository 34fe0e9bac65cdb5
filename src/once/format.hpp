#pragma once
// How --once writes its results: the aligned text line (the default), one JSON object per line,
// or CSV with a header row.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "market/domain.hpp"
#include "util/error.hpp"

namespace once {

enum class Format : std::uint8_t { Text, Json, Csv };

// Every format in the order the help and the completions list them.
inline constexpr std::array<Format, 3> ALL_FORMATS{Format::Text, Format::Json, Format::Csv};

// The --format word: "text", "json", "csv".
std::string_view format_name(Format format);
std::optional<Format> parse_format(std::string_view name);

// The line printed before the first result, if the format has one (the CSV header).
std::optional<std::string> header(Format format);

// One symbol's result as one line of the format, without the line break.
std::string output_line(Format format, const std::string& requested,
                        const util::Result<market::TickerData>& result);

}  // namespace once
