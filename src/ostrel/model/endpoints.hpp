#pragma once
// Where the news-scoring service lives: its API origin and its public web site. The site host
// also appears in screen texts (key hints, the pricing page), so it is defined here only.

#include <string>
#include <string_view>

namespace ostrel {

// The built-in API origin, without a trailing slash.
inline constexpr std::string_view API_ORIGIN = "https://api.ostrel.io";
// The public web site's host name.
inline constexpr std::string_view SITE_HOST = "ostrel.io";
// Replaces API_ORIGIN when set and not blank after trimming (mirrors, tests).
inline constexpr const char* API_URL_ENV = "OSTREL_API_URL";

// "https://" followed by SITE_HOST.
std::string site_origin();
// The value of OSTREL_API_URL, untrimmed, when it is set and not blank; else API_ORIGIN.
std::string api_base_url();

// Request paths, appended to the base URL.
inline constexpr std::string_view NEWS_PATH = "/api/news/";
inline constexpr std::string_view INSIDER_NEWS_PATH = "/api/news/insider/";
inline constexpr std::string_view TRENDING_PATH = "/api/news/trending/";
std::string sentiment_summary_path(std::string_view symbol);
std::string insider_summary_path(std::string_view symbol);

}  // namespace ostrel
