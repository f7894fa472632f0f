// The preference store that lives in memory only, for tests and headless runs.
#include <map>
#include <utility>

#include "platform/core/prefs.h"

namespace zorvane {
namespace {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

  int GetInt(std::string_view key, int defaultValue) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
  }

  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
  }

  void SetInt(std::string_view key, int value) override { Put(key, value); }
  void SetString(std::string_view key, std::string_view value) override { Put(key, std::string(value)); }

  void DeleteKey(std::string_view key) override {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
  }

  void DeleteAll() override { values_.clear(); }

  // Nothing outlives the process, so there is nothing to force.
  void Save() override {}

  std::vector<PrefEntry> Entries() const override {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  void Put(std::string_view key, PrefValue value) {
    const auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key) {
      it->second = std::move(value);
    } else {
      values_.emplace_hint(it, std::string(key), std::move(value));
    }
  }

  // std::string orders by unsigned bytes, the same order SQLite's BINARY
  // collation gives, so every back end lists entries alike.
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore() {
  return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace zorvane
