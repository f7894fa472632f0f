// Preferences as text items, with the integer keys listed beside them.
#include "platform/web/item_prefs.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <set>

#include "platform/core/log.h"

namespace zorvane {

std::string IntegerItemText(int value) { return std::to_string(value); }

bool ReadIntegerItemText(std::string_view text, int* value) {
  // Only the texts IntegerItemText writes: "007", "-0" and "+3" would not
  // come back as they were written, so they are texts. Read by hand: the
  // store reads every item before the first frame, and std::from_chars is
  // far more code to download than this.
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 10 || (digits.front() == '0' && (negative || digits.size() > 1))) return false;
  int64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (negative) n = -n;
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
  *value = static_cast<int>(n);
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
    ListAsText(key, false);
  }

  void SetString(std::string_view key, std::string_view value) override {
    Put(key, std::string(value));
    Write(items_->Set(ItemName(key), value));
    int ignored = 0;
    ListAsText(key, ReadIntegerItemText(value, &ignored));
  }

  void DeleteKey(std::string_view key) override {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Write(items_->Remove(ItemName(key)));
    ListAsText(key, false);
  }

  void DeleteAll() override {
    for (const auto& [key, value] : values_) Write(items_->Remove(ItemName(key)));
    values_.clear();
    if (!textKeys_.empty()) Write(items_->Remove(TEXT_KEYS_ITEM));
    textKeys_.clear();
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
    if (std::string listed; items_->Get(TEXT_KEYS_ITEM, &listed)) {
      size_t start = 0;
      while (start < listed.size()) {
        size_t end = listed.find('\n', start);
        if (end == std::string::npos) end = listed.size();
        if (end > start) textKeys_.insert(listed.substr(start, end - start));
        start = end + 1;
      }
    }
    for (auto& [name, text] : items) {
      std::string key = name.substr(ITEM_PREFIX.size());
      int n = 0;
      if (textKeys_.count(key) == 0 && ReadIntegerItemText(text, &n)) {
        values_.emplace(std::move(key), n);
      } else {
        values_.emplace(std::move(key), std::move(text));
      }
    }
    // A listed key whose item went (removed by hand) no longer needs listing.
    for (auto it = textKeys_.begin(); it != textKeys_.end();)
      it = values_.count(*it) ? std::next(it) : textKeys_.erase(it);
  }

  void Put(std::string_view key, PrefValue value) {
    const auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key) {
      it->second = std::move(value);
    } else {
      values_.emplace_hint(it, std::string(key), std::move(value));
    }
  }

  // Keeps the list of integer-like texts in step with `key`'s value.
  void ListAsText(std::string_view key, bool listed) {
    const auto it = textKeys_.find(key);
    if (listed == (it != textKeys_.end())) return;
    if (listed) {
      textKeys_.emplace(key);
    } else {
      textKeys_.erase(it);
    }
    std::string text;
    for (const std::string& k : textKeys_) {
      // A key with a line break cannot be listed: its integer-like text
      // would read back as an integer. The game makes no such keys.
      if (k.find('\n') != std::string::npos) continue;
      text += k;
      text += '\n';
    }
    Write(text.empty() ? items_->Remove(TEXT_KEYS_ITEM) : items_->Set(TEXT_KEYS_ITEM, text));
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
  std::set<std::string, std::less<>> textKeys_;
  bool lost_ = false;
  bool told_ = false;
};

}  // namespace

std::unique_ptr<PreferenceStore> OpenItemPreferenceStore(std::unique_ptr<TextItems> items) {
  return std::make_unique<ItemPreferenceStore>(std::move(items));
}

}  // namespace zorvane
