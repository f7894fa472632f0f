// The preference store over text items: each value as its plain text under
// "zorvane/", kinds that survive a reopening, items edited by hand, and
// storage that the browser refuses.
#include "platform/web/item_prefs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace zorvane {
namespace {

// The page's storage, shared by every store opened on it; it can refuse
// everything (a private window) or only writes (a full quota).
struct Storage {
  std::map<std::string, std::string, std::less<>> items;
  bool refuseAll = false;
  bool refuseWrites = false;
  int writes = 0;
};

class FakeItems final : public TextItems {
 public:
  explicit FakeItems(Storage& s) : s_(s) {}
  bool List(std::string_view prefix, std::vector<std::pair<std::string, std::string>>* out) override {
    if (s_.refuseAll) return false;
    for (const auto& [name, text] : s_.items)
      if (name.starts_with(prefix)) out->emplace_back(name, text);
    return true;
  }
  bool Get(std::string_view name, std::string* text) override {
    const auto it = s_.items.find(name);
    if (s_.refuseAll || it == s_.items.end()) return false;
    *text = it->second;
    return true;
  }
  bool Set(std::string_view name, std::string_view text) override {
    if (s_.refuseAll || s_.refuseWrites) return false;
    ++s_.writes;
    s_.items[std::string(name)] = std::string(text);
    return true;
  }
  bool Remove(std::string_view name) override {
    if (s_.refuseAll || s_.refuseWrites) return false;
    const auto it = s_.items.find(name);
    if (it != s_.items.end()) s_.items.erase(it);
    return true;
  }

 private:
  Storage& s_;
};

std::unique_ptr<PreferenceStore> Open(Storage& s) { return OpenItemPreferenceStore(std::make_unique<FakeItems>(s)); }

TEST(ItemPrefs, EachValueIsOneItemOfPlainTextWrittenAtOnce) {
  Storage s;
  auto store = Open(s);
  store->SetInt("v1.0-sfx", 0);
  store->SetInt("v1.0", -12);
  store->SetString("v1.0Easy", "0-1-2");
  EXPECT_EQ(s.items.at("zorvane/v1.0-sfx"), "0");
  EXPECT_EQ(s.items.at("zorvane/v1.0"), "-12");
  EXPECT_EQ(s.items.at("zorvane/v1.0Easy"), "0-1-2");
  // Nothing looked like an integer without being one, so nothing else is written.
  EXPECT_EQ(s.items.size(), 3u);
  store->DeleteKey("v1.0");
  EXPECT_EQ(s.items.count("zorvane/v1.0"), 0u);
}

TEST(ItemPrefs, ValuesComeBackAsTheKindTheyWereSetAs) {
  Storage s;
  {
    auto store = Open(s);
    store->SetInt("count", 42);
    store->SetString("digits", "42");  // a text that reads like an integer
    store->SetString("padded", "007");
    store->SetString("empty", "");
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetString("flip", "5");
    store->SetInt("flip", 5);  // the other kind replaces it
  }
  auto again = Open(s);
  EXPECT_EQ(again->GetInt("count"), 42);
  EXPECT_EQ(again->GetString("count", "none"), "none");
  EXPECT_EQ(again->GetString("digits"), "42");
  EXPECT_EQ(again->GetInt("digits", -1), -1);
  EXPECT_EQ(again->GetString("padded"), "007");
  EXPECT_TRUE(again->HasKey("empty"));
  EXPECT_EQ(again->GetString("empty", "x"), "");
  EXPECT_EQ(again->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(again->GetInt("flip"), 5);
  const std::vector<PrefEntry> entries = again->Entries();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries.front().key, "count");  // sorted by key
}

TEST(ItemPrefs, ItemsWrittenByHandAreReadByTheirText) {
  const struct {
    const char* text;
    bool isInt;
    int value;
  } cases[] = {
      {"1", true, 1},         {"-3", true, -3},      {"0", true, 0},      {"+3", false, 0},
      {"03", false, 0},       {"-0", false, 0},      {"1.5", false, 0},   {" 1", false, 0},
      {"99999999999", false, 0}, {"abc", false, 0},  {"", false, 0},
      {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"-2147483648", true, -2147483647 - 1},
      {"-2147483649", false, 0}, {"-", false, 0}, {"1 ", false, 0}, {"1-2", false, 0}, {"-00", false, 0},
  };
  for (const auto& c : cases) {
    Storage s;
    s.items["zorvane/key"] = c.text;
    s.items["other/key"] = "1";  // not the game's
    auto store = Open(s);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(store->Entries().size(), 1u);
    if (c.isInt) {
      EXPECT_EQ(store->GetInt("key", 777), c.value);
    } else {
      EXPECT_EQ(store->GetString("key", "none"), c.text);
    }
  }
}

TEST(ItemPrefs, AListedTextWhoseItemWentIsForgotten) {
  Storage s;
  Open(s)->SetString("a", "1");
  ASSERT_EQ(s.items.count(std::string(TEXT_KEYS_ITEM)), 1u);
  s.items.erase("zorvane/a");  // removed in the browser's tools
  s.items["zorvane/a2"] = "2";
  auto store = Open(s);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a2"), 2);
  store->SetString("a", "x");
  // The item the list was never needed for again.
  store->SetInt("b", 1);
  EXPECT_EQ(Open(s)->GetString("a"), "x");
}

TEST(ItemPrefs, DeleteAllLeavesNoItemOfTheGame) {
  Storage s;
  s.items["other"] = "kept";
  auto store = Open(s);
  store->SetString("t", "12");
  store->SetInt("n", 3);
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_EQ(s.items.size(), 1u);
  EXPECT_EQ(s.items.at("other"), "kept");
}

TEST(ItemPrefs, RefusedStoragePlaysOnFromMemory) {
  Storage s;
  s.refuseAll = true;
  auto store = Open(s);
  store->SetInt("n", 3);
  store->SetString("t", "x");
  EXPECT_EQ(store->GetInt("n"), 3);
  EXPECT_EQ(store->GetString("t"), "x");
  EXPECT_FALSE(store->Finish());
  EXPECT_TRUE(s.items.empty());
}

TEST(ItemPrefs, AFullQuotaKeepsTheValueForThisVisit) {
  Storage s;
  auto store = Open(s);
  store->SetInt("n", 1);
  s.refuseWrites = true;
  store->SetInt("n", 2);
  EXPECT_EQ(store->GetInt("n"), 2);
  EXPECT_FALSE(store->Finish());
  EXPECT_EQ(s.items.at("zorvane/n"), "1");
}

}  // namespace
}  // namespace zorvane
