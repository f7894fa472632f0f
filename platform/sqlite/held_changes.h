// The changes a store file could not take yet, held in order until it can.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/prefs.h"

namespace zorvane {

// One change the file has yet to take; no value means the key is deleted.
struct Change {
  std::string key;
  std::optional<PrefValue> value;
};

// Changes the file could not take yet, oldest first: at most one per key,
// since only the latest counts, after a clear of everything if one is held.
struct HeldChanges {
  bool clearAll = false;
  std::vector<Change> changes;

  bool Empty() const { return !clearAll && changes.empty(); }
  size_t Count() const { return changes.size() + (clearAll ? 1 : 0); }

  void Add(Change change) {
    std::erase_if(changes, [&](const Change& held) { return held.key == change.key; });
    changes.push_back(std::move(change));
  }

  // Whatever was held before would be wiped by the clear anyway.
  void AddClearAll() {
    changes.clear();
    clearAll = true;
  }

  void Clear() {
    changes.clear();
    clearAll = false;
  }

  // Replays the changes onto values read from the file.
  void ApplyTo(PreferenceStore& into) const {
    if (clearAll) into.DeleteAll();
    for (const Change& change : changes) {
      if (!change.value) {
        into.DeleteKey(change.key);
      } else if (const int* number = std::get_if<int>(&*change.value)) {
        into.SetInt(change.key, *number);
      } else {
        into.SetString(change.key, std::get<std::string>(*change.value));
      }
    }
  }
};

}  // namespace zorvane
