// Preferences as text items, with the integer keys listed beside them.
#include "platform/web/item_prefs.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "platform/core/log.h"
#include "platform/core/quoted.h"

namespace zorvane {

// Keeps preferences as typed values in a sorted map and mirrors each change to text items. Loading
// reads the items back, and a text that parses as an integer becomes one unless its key is in
// textKeys_, so the set of listed keys is what preserves the type. Gets are answered from the map
// alone. A change goes to the map first, then to its item, then to the stored key list, so a
// refused write still leaves the new value readable in memory.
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

// What the player is told while this visit's progress is not being kept.
constexpr const char* TROUBLE_REFUSED = "Progress is kept for this visit only: the browser refuses storage";
constexpr const char* TROUBLE_FULL = "Progress can't be saved: the browser's storage is full";
constexpr const char* TROUBLE_ELSEWHERE = "Progress is kept for this visit only: the game was saved in another tab";

// How many frames go by between tries at the items the browser refused.
constexpr int RETRY_EVERY_FRAMES = 30;

std::string ItemName(std::string_view key) { return std::string(ITEM_PREFIX) + std::string(key); }

// The browser keeps texts as UTF-16: bytes that are no UTF-8, or a NUL,
// may not come back as they went in.
bool MayComeBackChanged(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c == '\0' || static_cast<unsigned char>(c) >= 0x80; });
}

// An item's text, or none for an item that is not there.
using ItemText = std::optional<std::string>;

// What a write would keep, to name it when the browser refuses it.
struct What {
  enum Kind { Number, Text, Removal, ListedAsText, NoLongerListed, TheList } kind;
  std::string_view key;
  size_t bytes = 0;
};

std::string Describe(const What& what) {
  const std::string key = "'" + Printable(what.key) + "'";
  switch (what.kind) {
    case What::Number: return key + " (a number)";
    case What::Text: return key + " (a text of " + std::to_string(what.bytes) + " bytes)";
    case What::Removal: return "the removal of " + key;
    case What::ListedAsText: return "that " + key + " holds a text, not a number";
    case What::NoLongerListed: return "that " + key + " no longer holds a text that looks like a number";
    case What::TheList: break;
  }
  return "the removal of the list of texts that look like numbers";
}

class ItemPreferenceStore final : public PreferenceStore {
 public:
  explicit ItemPreferenceStore(std::unique_ptr<TextItems> items) : items_(std::move(items)) { Load(); }

  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

  // A key that holds a text gives the default, even when the text is "12"; nothing is converted
  // between the kinds.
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

  std::string Trouble() const override { return trouble_; }

  void SetInt(std::string_view key, int value) override {
    Put(key, value);
    WriteItem(ItemName(key), IntegerItemText(value), {What::Number, key});
    ListAsText(key, false);
    UpdateTrouble();
  }

  void SetString(std::string_view key, std::string_view value) override {
    Put(key, std::string(value));
    WriteItem(ItemName(key), std::string(value), {What::Text, key, value.size()});
    int ignored = 0;
    ListAsText(key, ReadIntegerItemText(value, &ignored));
    UpdateTrouble();
  }

  void DeleteKey(std::string_view key) override {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    WriteItem(ItemName(key), std::nullopt, {What::Removal, key});
    ListAsText(key, false);
    UpdateTrouble();
  }

  void DeleteAll() override {
    for (const auto& [key, value] : values_) {
      WriteItem(ItemName(key), std::nullopt, {What::Removal, key});
    }
    values_.clear();
    if (!textKeys_.empty()) WriteItem(std::string(TEXT_KEYS_ITEM), std::nullopt, {What::TheList, {}});
    textKeys_.clear();
    UpdateTrouble();
  }

  // Every change is written as it is made; what the browser refused is tried again.
  void Save() override {
    RetryHeld();
    UpdateTrouble();
  }

  void CatchUp() override {
    if (held_.empty() || ++framesSinceTry_ < RETRY_EVERY_FRAMES) return;
    RetryHeld();
    UpdateTrouble();
  }

  bool Finish() override {
    RetryHeld();
    UpdateTrouble();
    return !lost_ && held_.empty();
  }

  std::vector<PrefEntry> Entries() const override {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  // Writing: every change goes to the browser's storage. MemoryOnly: the
  // storage was refused at the start, or another tab wrote to it since this
  // one read it; changes stay in memory for this visit.
  enum class Mode { Writing, MemoryOnly };

  void Load() {
    std::vector<std::pair<std::string, std::string>> items;
    if (!items_->List(ITEM_PREFIX, &items)) {
      mode_ = Mode::MemoryOnly;
      troubleWhenInMemory_ = TROUBLE_REFUSED;
      LogWarn("prefs: the browser keeps no storage for this page (a private window?); the game plays on, "
              "and this visit's progress lasts until the page closes");
      UpdateTrouble();
      return;
    }
    ItemText listed;
    if (!items_->Get(TEXT_KEYS_ITEM, &listed)) listed.reset();
    known_[std::string(TEXT_KEYS_ITEM)] = listed;
    for (size_t start = 0; listed && start < listed->size();) {
      size_t end = listed->find('\n', start);
      if (end == std::string::npos) end = listed->size();
      if (end > start) textKeys_.insert(listed->substr(start, end - start));
      start = end + 1;
    }
    for (auto& [name, text] : items) {
      known_[name] = text;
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

  // One search finds either the entry to replace or the place to insert, so the key is copied only
  // when it is new.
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
    WriteItem(std::string(TEXT_KEYS_ITEM), text.empty() ? ItemText() : ItemText(text),
              {listed ? What::ListedAsText : What::NoLongerListed, key});
  }

  // Writes one item, behind any the browser refused before; one the browser
  // refuses now is held, named in one line for the streak, and tried again.
  void WriteItem(std::string name, ItemText text, const What& what) {
    if (mode_ == Mode::Writing) RetryHeld();
    if (mode_ == Mode::MemoryOnly) {
      lost_ = true;
      return;
    }
    // The change replaces whatever of the same item is still held.
    std::erase_if(held_, [&](const Held& h) { return h.name == name; });
    if (PutItem(name, text)) {
      EndStreakIfAllIn(1);
      return;
    }
    if (!refusing_) {
      LogWarn("prefs: the browser refused to store ", Describe(what),
              " (its storage is full or switched off); that change is kept for this visit and tried again");
    }
    refusing_ = true;
    held_.push_back({std::move(name), std::move(text)});
  }

  void EndStreakIfAllIn(size_t count) {
    if (!refusing_ || !held_.empty() || mode_ != Mode::Writing) return;
    refusing_ = false;
    LogInfo("prefs: the changes the browser refused before are stored now (", count, " in all)");
  }

  // The items the browser refused, tried again in order; one line once they are all in.
  void RetryHeld() {
    framesSinceTry_ = 0;
    if (held_.empty()) return;
    const size_t count = held_.size();
    for (auto it = held_.begin(); it != held_.end() && mode_ == Mode::Writing;) {
      it = PutItem(it->name, it->text) ? held_.erase(it) : std::next(it);
    }
    EndStreakIfAllIn(count);
  }

  // Writes `text` (or removes the item) unless another tab changed the item
  // since this one last read or wrote it; false when the browser refused.
  bool PutItem(const std::string& name, const ItemText& text) {
    ItemText now;
    if (!items_->Get(name, &now)) return false;
    const auto known = known_.find(name);
    if (now != (known == known_.end() ? ItemText() : known->second)) {
      WrittenElsewhere(name);
      return true;
    }
    if (!(text ? items_->Set(name, *text) : items_->Remove(name))) return false;
    ItemText stored = text;
    if (text && MayComeBackChanged(*text) && !items_->Get(name, &stored)) stored = text;
    known_[name] = std::move(stored);
    return true;
  }

  // What this visit holds was made on values that are no longer the
  // storage's: none of it goes over what the other tab wrote.
  void WrittenElsewhere(const std::string& name) {
    mode_ = Mode::MemoryOnly;
    troubleWhenInMemory_ = TROUBLE_ELSEWHERE;
    held_.clear();
    lost_ = true;
    LogWarn("prefs: another tab changed ", Printable(name), " since this one last read or wrote it; so as not to "
            "write over it, this visit's changes stay in memory from now on and are not kept");
    OnWrittenElsewhere.Raise();
  }

  void UpdateTrouble() {
    const char* now = mode_ == Mode::MemoryOnly ? troubleWhenInMemory_ : held_.empty() ? "" : TROUBLE_FULL;
    if (trouble_ == now) return;
    trouble_ = now;
    OnTroubleChanged.Raise();
  }

  // An item the browser refused to take, to be tried again.
  struct Held {
    std::string name;
    ItemText text;
  };

  std::unique_ptr<TextItems> items_;
  // std::string orders by unsigned bytes, as the other stores list entries.
  std::map<std::string, PrefValue, std::less<>> values_;
  std::set<std::string, std::less<>> textKeys_;
  // Each item's text as this visit last read or wrote it.
  std::map<std::string, ItemText, std::less<>> known_;
  std::vector<Held> held_;
  Mode mode_ = Mode::Writing;
  const char* troubleWhenInMemory_ = TROUBLE_REFUSED;
  std::string trouble_;
  int framesSinceTry_ = 0;
  bool refusing_ = false;
  bool lost_ = false;
};

}  // namespace

std::unique_ptr<PreferenceStore> OpenItemPreferenceStore(std::unique_ptr<TextItems> items) {
  return std::make_unique<ItemPreferenceStore>(std::move(items));
}

}  // namespace zorvane
