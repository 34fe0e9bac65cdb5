// Building the key map from [keybindings]: parse, merge with the defaults, settle conflicts.

#include <fmt/format.h>

#include <unordered_map>
#include <unordered_set>

#include "keymap/keymap.hpp"

namespace keymap {

namespace {

// Sets of keys are hashed: a file may list hundreds of thousands of keys for one action, and
// start-up must stay linear in their number.
struct ComboHash {
  // Packs the combination into one number: the character in the low 32 bits, the modifiers from
  // bit 32 and the kind from bit 40. Kind 1, modifiers 2 and 'a' give 0x10200000061. Fields that
  // overlapped would cost speed but not correctness, because equality still decides in the set.
  std::size_t operator()(const KeyCombo& combo) const {
    const auto kind = static_cast<std::uint64_t>(combo.code.kind);
    const auto mods = static_cast<std::uint64_t>(combo.mods);
    return std::hash<std::uint64_t>{}((kind << 40) | (mods << 32) | combo.code.ch);
  }
};

std::string binding_warning(std::string_view action, const std::string& text) {
  return "[keybindings] " + std::string(action) + ": " + text;
}

// The keys of one entry that survive parsing, the reserved-key rule and de-duplication.
std::vector<KeyCombo> usable_keys(std::string_view action, const config::KeysSpec& spec,
                                  std::vector<std::string>& warnings) {
  std::vector<KeyCombo> accepted;
  std::unordered_set<KeyCombo, ComboHash> seen;
  for (const std::string& text : config::key_names(spec)) {
    auto combo = keymap::parse_key(text);
    if (!combo) {
      warnings.push_back(binding_warning(action, combo.error().message()));
    } else if (keymap::is_reserved(*combo)) {
      warnings.push_back(binding_warning(action, "\"" + text + "\" is reserved, dropping it"));
    } else if (seen.insert(*combo).second) {
      // The set answers whether a key was seen, while the vector keeps the order of the file. A
      // repeated key is dropped without a warning: q, w, q leaves q, w.
      accepted.push_back(*combo);
    }
  }
  return accepted;
}

}  // namespace

// Starts from the defaults, replaces the rows the file names, and settles conflicts once all rows
// are in place. Checking earlier would report clashes that a later entry removes, as when one
// action takes q and quit is itself moved to another key.
Keymap Keymap::from_bindings(const std::map<std::string, config::KeysSpec>& bindings,
                             std::vector<std::string>& warnings) {
  Keymap map = defaults();
  // The map is sorted by name, so warnings follow the alphabet and not the order in the file.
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
      // The file's keys replace the defaults of that action; they are not added to them.
      map.set_keys(*action, std::move(accepted));
    }
  }
  map.resolve_conflicts(warnings);
  return map;
}

// Goes through the entries in action order, and the earlier action keeps a contested key. With
// quit set to "s", settings loses its s, finds its default s taken as well, and is left without a
// key after two warnings.
void Keymap::resolve_conflicts(std::vector<std::string>& warnings) {
  std::unordered_map<KeyCombo, Action, ComboHash> claimed;
  auto claimer = [&claimed](const KeyCombo& key) -> std::optional<Action> {
    const auto it = claimed.find(key);
    if (it == claimed.end()) return std::nullopt;
    return it->second;
  };

  for (Entry& entry : entries_) {
    const std::string_view name = action_name(entry.action);
    std::vector<KeyCombo> kept;
    for (const KeyCombo& key : entry.keys) {
      if (const auto owner = claimer(key)) {
        warnings.push_back(
            binding_warning(name, fmt::format("\"{}\" is taken by {}, dropping it",
                                              keymap::combo_label(key), action_name(*owner))));
      } else {
        kept.push_back(key);
      }
    }
    if (kept.empty()) {
      for (const KeyCombo& key : keymap::default_keys(entry.action)) {
        // This looks at keys claimed by earlier actions. A default taken back here may still
        // belong to a later action, which then loses it when its own turn comes.
        if (!claimer(key)) kept.push_back(key);
      }
      warnings.push_back(binding_warning(
          name, kept.empty() ? "left without any key" : "falling back to its default keys"));
    }
    // Claimed after the whole row is done, so a key is not reported as taken by its own action.
    // This must also come before the move below empties the list.
    for (const KeyCombo& key : kept) claimed.emplace(key, entry.action);
    entry.keys = std::move(kept);
  }
}

}  // namespace keymap
