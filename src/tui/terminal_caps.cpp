/*
 * Picks a colour mode from environment variables and the terminfo entry that TERM names.
 * detect_color_mode() gathers the inputs and choose_color_mode() ranks them without touching
 * outside state. read_terminfo() swaps the library's global terminal under a lock and puts the
 * earlier one back before it returns.
 */
#include "tui/terminal_caps.hpp"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <mutex>

namespace tui {
namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

}  // namespace

std::optional<TerminfoEntry> read_terminfo(const std::string& term) {
  if (term.empty()) return std::nullopt;
  // The terminfo library keeps the loaded entry in a global.
  static std::mutex lock;
  std::lock_guard guard(lock);
  TERMINAL* const before = cur_term;
  int status = 0;
  // Output -1: nothing is asked of a device; the status pointer keeps the library quiet.
  if (setupterm(term.c_str(), -1, &status) != OK || status != 1) {
    set_curterm(before);
    return std::nullopt;
  }
  TerminfoEntry entry;
  entry.colors = tigetnum(const_cast<char*>("colors"));
  if (entry.colors < 0) entry.colors = -1;
  entry.direct_rgb = tigetflag(const_cast<char*>("RGB")) > 0 ||
                     tigetflag(const_cast<char*>("Tc")) > 0 ||
                     tigetnum(const_cast<char*>("RGB")) > 0;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  entry.cursor_addressing = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  // set_curterm() hands back the entry just loaded, so that one is freed while the earlier
  // terminal stays current; `cup` may point into it and must not be read after this.
  del_curterm(set_curterm(before));
  return entry;
}

ColorMode choose_color_mode(const ColorEnvironment& env) {
  if (env.no_color && !env.no_color->empty()) return ColorMode::NoColor;
  if (env.colorterm && (*env.colorterm == "truecolor" || *env.colorterm == "24bit")) {
    return ColorMode::TrueColor;
  }
  if (!env.terminfo) return ColorMode::Palette256;
  if (env.terminfo->direct_rgb) return ColorMode::TrueColor;
  if (env.terminfo->colors >= 256) return ColorMode::Palette256;
  // Counts from 2 to 255 land here, so an 88-colour entry gets sixteen colours; a missing count
  // (-1) falls through to NoColor.
  if (env.terminfo->colors >= 2) return ColorMode::Palette16;
  return ColorMode::NoColor;
}

ColorMode detect_color_mode() {
  return choose_color_mode(ColorEnvironment{
      .no_color = env("NO_COLOR"),
      .colorterm = env("COLORTERM"),
      .terminfo = read_terminfo(env("TERM").value_or("")),
  });
}

}  // namespace tui
