// Preferences as text items, with the integer keys listed beside them.
#include "platform/web/item_prefs.h"

#include <charconv>
#include <map>
#include <set>

#include "platform/core/log.h"

namespace zorvane {

std::string IntegerItemText(int value) { return std::to_string(value); }

bool ReadIntegerItemText(std::string_view text, int* value) {
  if (text.empty() || text.front() == '+') return false;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // "007" and "-0" would not come back as they were written.
  if (IntegerItemText(n) != text) return false;
  *value = n;
  return true;
}

namespace {

std::string ItemName(std::string_view key) { return std::string(ITEM_PREFIX) + std::string(key); }

class ItemPreferenceStore final : public PreferenceStore {
 public:
  explicit ItemPreferenceStore(std::unique_ptr<TextItems> items) : items_(std::move(items)) { Load(); }

  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

  int GetInt(std::string_view key, int defaultValue) const override {
    const auto it = values_.find(key);
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
  }

  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    const auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
  }

  void SetInt(std::string_view key, int value) override {
    Put(key, value);
    Write(items_->Set(ItemName(key), IntegerItemText(value)));
    if (intKeys_.insert(std::string(key)).second || !kindsWritten_) WriteKinds();
  }

  void SetString(std::string_view key, std::string_view value) override {
    Put(key, std::string(value));
    Write(items_->Set(ItemName(key), value));
    if (intKeys_.erase(std::string(key)) > 0 || !kindsWritten_) WriteKinds();
  }

  void DeleteKey(std::string_view key) override {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Write(items_->Remove(ItemName(key)));
    if (intKeys_.erase(std::string(key)) > 0) WriteKinds();
  }

  void DeleteAll() override {
    for (const auto& [key, value] : values_) Write(items_->Remove(ItemName(key)));
    values_.clear();
    intKeys_.clear();
    WriteKinds();
  }

  // Every change is written as it is made; there is nothing held back.
  void Save() override {}

  bool Finish() override { return !lost_; }

  std::vector<PrefEntry> Entries() const override {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  void Load() {
    std::vector<std::pair<std::string, std::string>> items;
    if (!items_->List(ITEM_PREFIX, &items)) {
      Refused("the browser keeps no storage for this page (a private window?)");
      return;
    }
    std::string kinds;
    const bool listed = items_->Get(KINDS_ITEM, &kinds);
    if (listed) {
      size_t start = 0;
      while (start <= kinds.size()) {
        size_t end = kinds.find('\n', start);
        if (end == std::string::npos) end = kinds.size();
        if (end > start) intKeys_.insert(kinds.substr(start, end - start));
        start = end + 1;
      }
    }
    std::set<std::string> intKeys;
    for (auto& [name, text] : items) {
      std::string key = name.substr(ITEM_PREFIX.size());
      int n = 0;
      const bool isInt = listed ? intKeys_.count(key) > 0 : ReadIntegerItemText(text, &n);
      if (isInt && (!listed || ReadIntegerItemText(text, &n))) {
        values_.emplace(key, n);
        intKeys.insert(key);
      } else {
        // Listed as an integer but edited into something else: kept as the text it holds.
        values_.emplace(std::move(key), std::move(text));
      }
    }
    intKeys_ = std::move(intKeys);
    kindsWritten_ = listed;
  }

  void Put(std::string_view key, PrefValue value) {
    const auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key) {
      it->second = std::move(value);
    } else {
      values_.emplace_hint(it, std::string(key), std::move(value));
    }
  }

  void WriteKinds() {
    std::string text;
    for (const std::string& key : intKeys_) {
      // A key with a line break cannot be listed; its item still reads back
      // as an integer only if the list goes. Such keys the game never makes.
      if (key.find('\n') != std::string::npos) continue;
      text += key;
      text += '\n';
    }
    Write(items_->Set(KINDS_ITEM, text));
    kindsWritten_ = true;
  }

  void Write(bool ok) {
    if (ok) return;
    lost_ = true;
    Refused("the browser refused to store a change (storage full or switched off)");
  }

  void Refused(std::string_view why) {
    if (told_) return;
    told_ = true;
    LogWarn("prefs: ", why, "; the game plays on, and this visit's progress lasts until the page closes");
  }

  std::unique_ptr<TextItems> items_;
  // std::string orders by unsigned bytes, as the other stores list entries.
  std::map<std::string, PrefValue, std::less<>> values_;
  std::set<std::string> intKeys_;
  bool kindsWritten_ = false;
  bool lost_ = false;
  bool told_ = false;
};

}  // namespace

std::unique_ptr<PreferenceStore> OpenItemPreferenceStore(std::unique_ptr<TextItems> items) {
  return std::make_unique<ItemPreferenceStore>(std::move(items));
}

}  // namespace zorvane
