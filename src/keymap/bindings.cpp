// Building the key map from [keybindings]: parse, merge with the defaults, settle conflicts.

#include <algorithm>

#include "keymap/keymap.hpp"

namespace {

bool contains(const std::vector<KeyCombo>& keys, const KeyCombo& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string binding_warning(std::string_view action, const std::string& text) {
  return "[keybindings] " + std::string(action) + ": " + text;
}

// The keys of one entry that survive parsing, the reserved-key rule and de-duplication.
std::vector<KeyCombo> usable_keys(std::string_view action, const config::KeysSpec& spec,
                                  std::vector<std::string>& warnings) {
  std::vector<KeyCombo> accepted;
  for (const std::string& text : config::key_names(spec)) {
    auto combo = keymap::parse_key(text);
    if (!combo) {
      warnings.push_back(binding_warning(action, combo.error().message()));
    } else if (keymap::is_reserved(*combo)) {
      warnings.push_back(binding_warning(action, "\"" + text + "\" is reserved, dropping it"));
    } else if (!contains(accepted, *combo)) {
      accepted.push_back(*combo);
    }
  }
  return accepted;
}

}  // namespace

Keymap Keymap::from_bindings(const std::map<std::string, config::KeysSpec>& bindings,
                             std::vector<std::string>& warnings) {
  Keymap map = defaults();
  for (const auto& [name, spec] : bindings) {
    const auto action = action_from_name(name);
    if (!action) {
      warnings.push_back("[keybindings] unknown action \"" + name + "\", ignoring it");
      continue;
    }
    auto accepted = usable_keys(name, spec, warnings);
    if (accepted.empty()) {
      warnings.push_back(binding_warning(name, "no usable keys, keeping the default"));
    } else {
      map.set_keys(*action, std::move(accepted));
    }
  }
  map.resolve_conflicts(warnings);
  return map;
}

void Keymap::resolve_conflicts(std::vector<std::string>& warnings) {
  std::vector<std::pair<KeyCombo, Action>> claimed;
  auto claimer = [&claimed](const KeyCombo& key) -> std::optional<Action> {
    for (const auto& [claimed_key, owner] : claimed) {
      if (claimed_key == key) return owner;
    }
    return std::nullopt;
  };

  for (Entry& entry : entries_) {
    const std::string_view name = action_name(entry.action);
    std::vector<KeyCombo> kept;
    for (const KeyCombo& key : entry.keys) {
      if (const auto owner = claimer(key)) {
        warnings.push_back(
            binding_warning(name, "\"" + keymap::combo_label(key) + "\" is taken by " +
                                      std::string(action_name(*owner)) + ", dropping it"));
      } else {
        kept.push_back(key);
      }
    }
    if (kept.empty()) {
      for (const KeyCombo& key : keymap::default_keys(entry.action)) {
        if (!claimer(key)) kept.push_back(key);
      }
      warnings.push_back(binding_warning(
          name, kept.empty() ? "left without any key" : "falling back to its default keys"));
    }
    for (const KeyCombo& key : kept) claimed.emplace_back(key, entry.action);
    entry.keys = std::move(kept);
  }
}
