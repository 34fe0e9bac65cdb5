#pragma once
// Start-up decisions that follow the command line and the configuration file.

#include <chrono>
#include <string>
#include <vector>

#include "cli.hpp"
#include "config/config.hpp"

// The command line's symbols, else the file's watchlist (both upper-cased), else the built-in one.
std::vector<std::string> pick_watchlist(const Args& args, const config::Config& config);
// --source, else the file's source, else "yahoo"; as written.
std::string pick_source_name(const Args& args, const config::Config& config);
// --every, else the file's every, at least 2 s; 15 s when neither is given.
std::chrono::seconds pick_poll_interval(const Args& args, const config::Config& config);
// --range/--interval, else the file's value (any letter case), else 1d / 5m.
market::Range pick_range(const Args& args, const config::Config& config);
market::Interval pick_interval(const Args& args, const config::Config& config);

// "Error: {message}", then the causes under "Caused by:".
std::string render_fatal_error(const util::Error& error);
