// Writing a Config as TOML. Written by hand rather than through the TOML library's formatter
// because that one sorts keys, and the file should read in the order of the settings.

#include "config/config.hpp"
#include "config/fields.hpp"
#include "config/toml_text.hpp"

namespace config {

namespace {

class Document {
 public:
  // Writes one field: an absent optional is left out, and so is a map that is not optional
  // when it is empty; a present table is written even when it is empty, so that it reads back
  // present.
  template <class T>
  void field(std::string_view name, const T& value) {
    if constexpr (IsOptional<T>::value) {
      if (value) present(name, *value);
    } else if constexpr (IsMap<T>::value) {
      if (!value.empty()) present(name, value);
    } else {
      present(name, value);
    }
  }

  template <FileTable Record>
  void fields(const Record& record) {
    for_each_field(record,
                   [this](std::string_view name, const auto& value) { field(name, value); });
  }

  std::string take() { return std::move(text_); }

 private:
  template <class T>
  void present(std::string_view name, const T& value) {
    if constexpr (IsMap<T>::value) {
      table(name);
      for (const auto& [key, entry] : value) line(key, entry);
    } else if constexpr (FileTable<T>) {
      table(name);
      fields(value);
    } else {
      line(name, value);
    }
  }

  template <class T>
  void line(std::string_view key, const T& value) {
    text_ += toml_text::key(key) + " = " + toml_text::value(value) + "\n";
  }

  // Tables sit at the top level only; a nested one would need its dotted name here.
  void table(std::string_view name) { text_ += "\n[" + std::string(name) + "]\n"; }

  std::string text_;
};

}  // namespace

util::Result<std::string> to_toml(const Config& config) {
  try {
    Document doc;
    doc.fields(config);
    return doc.take();
  } catch (const toml_text::Unwritable& e) {
    return util::fail(e.message);
  }
}

}  // namespace config
