// The editor works on the parsed document's source positions: the TOML library records where
// every key and value begins and ends (line, and column counted in characters), which is
// enough to find a value's text, the line a key sits on and the end of a table's section.

#include "config/edit.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "config/toml_text.hpp"
#include "util/text.hpp"

namespace config {

namespace {

// Raised when a change cannot be placed; edit_text turns it into the error value.
struct Unplaceable {
  std::string message;
};

std::tuple<toml::source_index, toml::source_index> ordered(const toml::source_position& p) {
  return {p.line, p.column};
}

// The text with its line starts, to turn source positions into byte offsets.
class SourceText {
 public:
  explicit SourceText(std::string_view text) : text_(text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') starts_.push_back(i + 1);
    }
    newline_ = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  }

  std::string_view text() const { return text_; }
  std::string_view newline() const { return newline_; }

  std::size_t line_start(std::size_t line) const {
    return line - 1 < starts_.size() ? starts_[line - 1] : text_.size();
  }
  // Whether `line` ends with a line break (the last line of a file may not).
  bool has_break(std::size_t line) const { return line < starts_.size(); }
  // Just past `line` and its line break.
  std::size_t after_line(std::size_t line) const {
    return has_break(line) ? starts_[line] : text_.size();
  }

  std::size_t offset(const toml::source_position& position) const {
    std::size_t at = line_start(position.line);
    for (std::size_t column = 1; column < position.column && at < text_.size(); ++column) {
      ++at;
      while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
  }

  std::size_t line_count() const {
    return text_.ends_with('\n') ? starts_.size() - 1 : starts_.size();
  }

  std::string_view line(std::size_t number) const {
    const std::size_t start = line_start(number);
    return text_.substr(start, after_line(number) - start);
  }

 private:
  std::string_view text_;
  std::string_view newline_;
  std::vector<std::size_t> starts_{0};
};

// One piece of the new text: the bytes [begin, end) of the old one replaced by `text`.
struct Splice {
  std::size_t begin;
  std::size_t end;
  std::string text;
};

// A table defined by a [header] line (or [[header]]), rather than by dotted keys or inline.
bool defined_by_header(const toml::node& node, const SourceText& source) {
  const auto* table = node.as_table();
  if (table == nullptr || table->is_inline()) return false;
  const std::size_t at = source.offset(table->source().begin);
  return at < source.text().size() && source.text()[at] == '[';
}

bool is_array_of_tables(const toml::node& node, const SourceText& source) {
  const auto* array = node.as_array();
  return array != nullptr && !array->empty() && defined_by_header((*array)[0], source);
}

// Where the last value written in `table`'s own section ends: values of dotted sub-tables
// count, sub-tables with headers of their own do not.
std::optional<toml::source_position> last_value_end(const toml::table& table,
                                                    const SourceText& source) {
  std::optional<toml::source_position> last;
  auto later = [&](const toml::source_position& p) {
    if (!last || ordered(p) > ordered(*last)) last = p;
  };
  for (const auto& [key, node] : table) {
    if (defined_by_header(node, source) || is_array_of_tables(node, source)) continue;
    const auto* sub = node.as_table();
    if (sub != nullptr && !sub->is_inline()) {
      if (auto end = last_value_end(*sub, source)) later(*end);
    } else {
      later(node.source().end);
    }
  }
  return last;
}

// The lines of every table header in the document.
void add_header_lines(const toml::table& table, const SourceText& source,
                      std::vector<std::size_t>& lines) {
  for (const auto& [key, node] : table) {
    if (defined_by_header(node, source)) lines.push_back(node.source().begin.line);
    if (is_array_of_tables(node, source)) {
      for (const auto& element : *node.as_array()) {
        lines.push_back(element.source().begin.line);
        add_header_lines(*element.as_table(), source, lines);
      }
    }
    if (const auto* sub = node.as_table()) add_header_lines(*sub, source, lines);
  }
}

std::vector<std::size_t> header_lines(const toml::table& document, const SourceText& source) {
  std::vector<std::size_t> lines;
  add_header_lines(document, source, lines);
  std::ranges::sort(lines);
  return lines;
}

// Whether the header at `at` ("[ name ]") names exactly the top-level table `name`.
bool header_names(std::string_view text, std::size_t at, std::string_view name) {
  const std::size_t close = text.find(']', at);
  if (close == std::string_view::npos) return false;
  const std::string_view inner = util::trim(text.substr(at + 1, close - at - 1));
  if (inner == name) return true;
  return inner.size() == name.size() + 2 && (inner.front() == '"' || inner.front() == '\'') &&
         inner.back() == inner.front() && inner.substr(1, name.size()) == name;
}

class Editor {
 public:
  Editor(std::string_view text, const toml::table& document) : source_(text), document_(document) {}

  // The changes of one table (the top level when `table` is empty), in file order.
  void edit_table(const std::string& table,
                  const std::vector<std::pair<std::string, std::optional<std::string>>>& keys);

  std::string result() const;

 private:
  enum class Kind { TopLevel, Header, Dotted, Inline, Missing };

  Kind kind_of(const std::string& name, const toml::table*& table) const;
  void replace(const toml::node& value, const std::string& text);
  void remove(const toml::key& key, const toml::node& value, Kind kind);
  bool drop_emptied_section(const toml::table& table);
  void remove_inline(const toml::key& key, const toml::node& value);
  void add(Kind kind, const std::string& name, const toml::table* table,
           const std::vector<std::string>& lines);
  void insert_lines_after(std::size_t line, const std::vector<std::string>& lines);
  void add_inline(const toml::table& table, const std::vector<std::string>& entries);
  void add_at_top(const std::vector<std::string>& lines);
  void append(const std::vector<std::string>& lines, bool blank_before);

  std::string nl() const { return std::string(source_.newline()); }

  SourceText source_;
  const toml::table& document_;
  std::vector<Splice> splices_;
  std::string tail_;  // appended at the end of the file
  // The lines (first, last) of the keys removed from the table being edited.
  std::vector<std::pair<std::size_t, std::size_t>> removed_lines_;
};

Editor::Kind Editor::kind_of(const std::string& name, const toml::table*& table) const {
  table = &document_;
  if (name.empty()) return Kind::TopLevel;
  const toml::node* node = document_.get(name);
  table = node == nullptr ? nullptr : node->as_table();
  if (node == nullptr) return Kind::Missing;
  if (table == nullptr) throw Unplaceable{"`" + name + "` is not a table"};
  if (table->is_inline()) return Kind::Inline;
  const std::size_t at = source_.offset(table->source().begin);
  if (!defined_by_header(*table, source_)) return Kind::Dotted;
  // Only implied by the header of a sub-table ([chart.extra]): a header of its own may follow.
  if (!header_names(source_.text(), at, name)) return Kind::Missing;
  return Kind::Header;
}

void Editor::edit_table(
    const std::string& name,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& keys) {
  const toml::table* table = nullptr;
  const Kind kind = kind_of(name, table);
  std::vector<std::string> added;
  removed_lines_.clear();
  const std::size_t splices_before = splices_.size();
  for (const auto& [key, text] : keys) {
    const toml::key* written_key = nullptr;
    const toml::node* value = nullptr;
    if (table != nullptr) {
      if (const auto found = table->find(key); found != table->end()) {
        written_key = &found->first;
        value = &found->second;
      }
    }
    if (value != nullptr && text) {
      // A value is replaced by its text; a whole section has no such text.
      if (const auto* sub = value->as_table(); sub != nullptr && !sub->is_inline()) {
        throw Unplaceable{"`" + name + "." + key + "` is a table of its own in the file"};
      }
      replace(*value, *text);
    } else if (value != nullptr) {
      remove(*written_key, *value, kind);
    } else if (text) {
      const std::string written = kind == Kind::Dotted ? toml_text::key(name) + "." : "";
      added.push_back(written + toml_text::key(key) + " = " + *text);
    }
  }
  if (!added.empty()) {
    add(kind, name, table, added);
  } else if (kind == Kind::Header && removed_lines_.size() == table->size() &&
             drop_emptied_section(*table)) {
    // The section's removal, added last, covers the removals of its keys.
    splices_.erase(splices_.begin() + static_cast<std::ptrdiff_t>(splices_before),
                   splices_.end() - 1);
  }
}

// A table whose every key is removed goes with its header, unless its section (header line
// included) still holds something the user wrote, such as a comment; a blank line before the
// header goes too.
bool Editor::drop_emptied_section(const toml::table& table) {
  const std::size_t header = table.source().begin.line;
  const std::string_view header_line = source_.line(header);
  const std::size_t close = header_line.find(']');
  if (close == std::string_view::npos || !util::trim(header_line.substr(close + 1)).empty()) {
    return false;  // a comment after the header
  }
  const auto headers = header_lines(document_, source_);
  const auto next = std::ranges::upper_bound(headers, header);
  const std::size_t end = next == headers.end() ? 0 : *next;  // 0: the section ends the file
  const std::size_t last = end == 0 ? source_.line_count() : end - 1;
  for (std::size_t line = header + 1; line <= last; ++line) {
    const bool removed = std::ranges::any_of(removed_lines_, [&](const auto& range) {
      return line >= range.first && line <= range.second;
    });
    if (!removed && !util::trim(source_.line(line)).empty()) return false;
  }
  std::size_t first = header;
  if (first > 1 && util::trim(source_.line(first - 1)).empty()) --first;
  splices_.push_back(
      {source_.line_start(first), end == 0 ? source_.text().size() : source_.line_start(end), ""});
  return true;
}

void Editor::replace(const toml::node& value, const std::string& text) {
  splices_.push_back(
      {source_.offset(value.source().begin), source_.offset(value.source().end), text});
}

void Editor::remove(const toml::key& key, const toml::node& value, Kind kind) {
  if (kind == Kind::Inline) return remove_inline(key, value);
  // Outside inline tables a key and its value take whole lines of their own.
  const std::size_t first = key.source().begin.line;
  const std::size_t last = value.source().end.line;
  removed_lines_.emplace_back(first, last);
  std::size_t begin = source_.line_start(first);
  if (!source_.has_break(last) && begin > 0) {
    // The last line has no break: take the one before it instead, so the file still ends
    // without one.
    --begin;
    if (begin > 0 && source_.text()[begin - 1] == '\r') --begin;
  }
  splices_.push_back({begin, source_.after_line(last), ""});
}

void Editor::remove_inline(const toml::key& key, const toml::node& value) {
  const std::string_view text = source_.text();
  std::size_t begin = source_.offset(key.source().begin);
  std::size_t end = source_.offset(value.source().end);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t after = end;
  while (after < text.size() && blank(text[after])) ++after;
  if (after < text.size() && text[after] == ',') {
    end = after + 1;
    while (end < text.size() && blank(text[end])) ++end;
  } else {
    std::size_t before = begin;
    while (before > 0 && blank(text[before - 1])) --before;
    if (before > 0 && text[before - 1] == ',') begin = before - 1;
  }
  splices_.push_back({begin, end, ""});
}

void Editor::add(Kind kind, const std::string& name, const toml::table* table,
                 const std::vector<std::string>& lines) {
  switch (kind) {
    case Kind::Inline:
      return add_inline(*table, lines);
    case Kind::Missing: {
      // Built in steps: GCC 12 warns (-Wrestrict) on "[" + string at -O3.
      std::string header = "[";
      header += toml_text::key(name);
      header += ']';
      std::vector<std::string> section{std::move(header)};
      section.insert(section.end(), lines.begin(), lines.end());
      return append(section, true);
    }
    case Kind::Header:
    case Kind::Dotted:
    case Kind::TopLevel:
      break;
  }
  if (const auto end = last_value_end(*table, source_)) return insert_lines_after(end->line, lines);
  if (kind == Kind::Header) return insert_lines_after(table->source().begin.line, lines);
  add_at_top(lines);
}

void Editor::insert_lines_after(std::size_t line, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += source_.has_break(line) ? l + nl() : nl() + l;
  splices_.push_back({source_.after_line(line), source_.after_line(line), text});
}

void Editor::add_inline(const toml::table& table, const std::vector<std::string>& entries) {
  std::string joined;
  for (const auto& entry : entries) joined += (joined.empty() ? "" : ", ") + entry;
  if (const auto end = last_value_end(table, source_)) {
    const std::size_t at = source_.offset(*end);
    splices_.push_back({at, at, ", " + joined});
  } else {
    splices_.push_back({source_.offset(table.source().begin), source_.offset(table.source().end),
                        "{ " + joined + " }"});
  }
}

// Top-level keys before any table: above the first header and the comments just above it.
void Editor::add_at_top(const std::vector<std::string>& lines) {
  const auto headers = header_lines(document_, source_);
  if (headers.empty()) return append(lines, false);
  std::size_t line = headers.front();
  while (line > 1 && util::trim(source_.line(line - 1)).starts_with('#')) --line;
  std::string text;
  for (const auto& l : lines) text += l + nl();
  const std::size_t at = source_.line_start(line);
  splices_.push_back({at, at, text + nl()});
}

void Editor::append(const std::vector<std::string>& lines, bool blank_before) {
  const std::string_view text = source_.text();
  if (tail_.empty() && !text.empty() && !text.ends_with('\n')) tail_ += nl();
  if (blank_before && !(text.empty() && tail_.empty())) tail_ += nl();
  for (const auto& l : lines) tail_ += l + nl();
}

std::string Editor::result() const {
  std::vector<Splice> splices = splices_;
  std::stable_sort(splices.begin(), splices.end(),
                   [](const Splice& a, const Splice& b) { return a.begin < b.begin; });
  const std::string_view text = source_.text();
  std::string out;
  std::size_t at = 0;
  for (const auto& splice : splices) {
    out += text.substr(at, splice.begin - at);
    out += splice.text;
    at = std::max(at, splice.end);
  }
  out += text.substr(at);
  return out + tail_;
}

std::string value_text(const SettingValue& value) {
  return std::visit([](const auto& v) { return toml_text::value(v); }, value);
}

}  // namespace

util::Result<std::string> edit_text(std::string_view text, const Changes& changes) {
  auto before = parse(text, "config");
  if (!before) return std::unexpected(before.error());
  std::string edited;
  try {
    const toml::table document = toml::parse(text, std::string_view("config"));
    Editor editor(text, document);
    // Changes come in file order, so each table's keys arrive together.
    std::vector<std::pair<std::string, std::optional<std::string>>> keys;
    for (auto it = changes.begin(); it != changes.end();) {
      const std::string& table = it->first.table;
      keys.clear();
      for (; it != changes.end() && it->first.table == table; ++it) {
        keys.emplace_back(it->first.key,
                          it->second ? std::optional(value_text(*it->second)) : std::nullopt);
      }
      editor.edit_table(table, keys);
    }
    edited = editor.result();
  } catch (const toml_text::Unwritable& e) {
    return util::fail(e.message);
  } catch (const Unplaceable& e) {
    return util::fail(e.message);
  } catch (const toml::parse_error& e) {
    return util::fail(std::string(e.description()));
  }
  // The edit must mean exactly what was asked: any other outcome is a fault of the editor, and
  // writing it would change settings the user did not touch.
  const auto after = parse(edited, "edited config");
  if (!after || settings_of(*after) != with_changes(settings_of(*before), changes)) {
    return util::fail("the edited file would not read back as saved");
  }
  return edited;
}

}  // namespace config
