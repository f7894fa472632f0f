// The preference store over text items: each value as its plain text under
// "zorvane/", kinds that survive a reopening, items edited by hand, and
// storage that the browser refuses.
#include "platform/web/item_prefs.h"

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <map>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "tests/support/log_lines.h"
#include "tests/support/store_events.h"

namespace zorvane {
namespace {

using ::testing::HasSubstr;
using ::zorvane::testing::EventCounts;
using ::zorvane::testing::LogLines;

// The page's storage, shared by every store opened on it (another tab opens
// one too); it can refuse everything (a private window), only writes (a
// full quota), or writes of some items only.
struct Storage {
  std::map<std::string, std::string, std::less<>> items;
  bool refuseAll = false;
  bool refuseWrites = false;
  std::set<std::string, std::less<>> refused;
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
  bool Get(std::string_view name, std::optional<std::string>* text) override {
    if (s_.refuseAll) return false;
    const auto it = s_.items.find(name);
    *text = it == s_.items.end() ? std::nullopt : std::optional<std::string>(it->second);
    return true;
  }
  bool Set(std::string_view name, std::string_view text) override {
    if (s_.refuseAll || s_.refuseWrites || s_.refused.count(name)) return false;
    ++s_.writes;
    s_.items[std::string(name)] = std::string(text);
    return true;
  }
  bool Remove(std::string_view name) override {
    if (s_.refuseAll || s_.refuseWrites || s_.refused.count(name)) return false;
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

constexpr const char* REFUSED = "Progress is kept for this visit only: the browser refuses storage";
constexpr const char* FULL = "Progress can't be saved: the browser's storage is full";
constexpr const char* ELSEWHERE = "Progress is kept for this visit only: the game was saved in another tab";

TEST(ItemPrefs, RefusedStoragePlaysOnFromMemory) {
  Storage s;
  s.refuseAll = true;
  LogLines log;
  auto store = Open(s);
  store->SetInt("n", 3);
  store->SetString("t", "x");
  EXPECT_EQ(store->GetInt("n"), 3);
  EXPECT_EQ(store->GetString("t"), "x");
  EXPECT_EQ(store->Trouble(), REFUSED);
  EXPECT_FALSE(store->Finish());
  EXPECT_TRUE(s.items.empty());
  EXPECT_EQ(log.Take().size(), 1u);
}

// What the visit never read, it must not write over: a storage that comes
// back later still holds the player's progress as it was.
TEST(ItemPrefs, StorageRefusedAtTheStartIsNotWrittenLater) {
  Storage s;
  s.items["zorvane/v1.0-tutorial"] = "1";
  s.items["zorvane/v1.0Easy"] = "3-1-2";
  s.refuseAll = true;
  auto store = Open(s);
  s.refuseAll = false;
  store->SetString("v1.0Easy", "0-1-2");
  store->DeleteAll();
  store->Save();
  EXPECT_FALSE(store->Finish());
  EXPECT_EQ(store->Trouble(), REFUSED);
  EXPECT_EQ(s.writes, 0);
  EXPECT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items.at("zorvane/v1.0Easy"), "3-1-2");
}

struct Landing {
  const char* name;
  // What brings the held changes in once the storage has room again.
  void (*land)(PreferenceStore& store);
};

const Landing LANDINGS[] = {
    {"AtTheNextChange", [](PreferenceStore& s) { s.SetInt("moves", 3); }},
    {"AtSave", [](PreferenceStore& s) { s.Save(); }},
    // Frames go by with nothing set: the store tries again by itself now and then.
    {"AsFramesGoBy",
     [](PreferenceStore& s) {
       for (int frame = 0; frame < 10000 && !s.Trouble().empty(); ++frame) s.CatchUp();
     }},
    {"AtFinish", [](PreferenceStore& s) { EXPECT_TRUE(s.Finish()); }},
};

void PrintTo(const Landing& c, std::ostream* out) { *out << c.name; }

class ItemPrefsFullQuota : public ::testing::TestWithParam<Landing> {};

// A full quota holds the change, says which it was and that it is tried
// again, and the store tells the player until it lands.
TEST_P(ItemPrefsFullQuota, AChangeTheBrowserRefusesIsHeldAndLandsOnceThereIsRoom) {
  Storage s;
  auto store = Open(s);
  EventCounts events(*store);
  store->SetInt("moves", 1);
  s.refuseWrites = true;
  LogLines log;
  store->SetString("v1.0Easy", "0-1-2");
  store->SetInt("moves", 2);
  store->CatchUp();
  EXPECT_EQ(store->Trouble(), FULL);
  EXPECT_EQ(events.troubleChanges, 1);
  EXPECT_EQ(s.items.at("zorvane/moves"), "1");
  EXPECT_EQ(s.items.count("zorvane/v1.0Easy"), 0u);

  s.refuseWrites = false;
  GetParam().land(*store);
  EXPECT_EQ(store->Trouble(), "");
  EXPECT_EQ(events.troubleChanges, 2);
  EXPECT_EQ(s.items.at("zorvane/v1.0Easy"), "0-1-2");
  EXPECT_EQ(s.items.at("zorvane/moves"), GetParam().name == std::string("AtTheNextChange") ? "3" : "2");
  EXPECT_TRUE(store->Finish());
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], ::testing::StartsWith("zorvane: warning: prefs: the browser refused to store 'v1.0Easy' "
                                              "(a text of 5 bytes)"));
  EXPECT_THAT(lines[0], HasSubstr("tried again"));
  EXPECT_THAT(lines[1], ::testing::StartsWith("zorvane: info: prefs: the changes the browser refused before are "
                                              "stored now"));
  EXPECT_EQ(Open(s)->GetInt("moves"), GetParam().name == std::string("AtTheNextChange") ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Landings, ItemPrefsFullQuota, ::testing::ValuesIn(LANDINGS),
                         [](const ::testing::TestParamInfo<Landing>& p) { return p.param.name; });

// The line names what was not kept; the arrangement was, and it does not
// say otherwise.
TEST(ItemPrefs, ARefusedWriteIsNamedForWhatItWas) {
  const struct {
    const char* refused;
    void (*change)(PreferenceStore& store);
    const char* says;
  } cases[] = {
      {"zorvane/v1.0Easy", [](PreferenceStore& st) { st.SetString("v1.0Easy", "0-1-2"); },
       "'v1.0Easy' (a text of 5 bytes)"},
      {"zorvane/moves", [](PreferenceStore& st) { st.SetInt("moves", 4); }, "'moves' (a number)"},
      {"zorvane/moves", [](PreferenceStore& st) { st.DeleteKey("moves"); }, "the removal of 'moves'"},
      // The arrangement's item goes in; only the note that it is a text does not.
      {"zorvane:integer-like-texts", [](PreferenceStore& st) { st.SetString("v1.0Easy", "12"); },
       "that 'v1.0Easy' holds a text, not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    Storage s;
    Open(s)->SetInt("moves", 1);
    s.refused.insert(c.refused);
    auto store = Open(s);
    LogLines log;
    c.change(*store);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0], HasSubstr("refused to store " + std::string(c.says) + " ("));
    EXPECT_THAT(lines[0], ::testing::Not(HasSubstr("progress lasts until the page closes")));
    EXPECT_EQ(store->Trouble(), FULL);
    EXPECT_FALSE(store->Finish());
  }
}

// Another tab's store on the same storage: once it has changed an item this
// visit read, this visit writes nothing more over it.
TEST(ItemPrefs, AnItemAnotherTabChangedIsNeverWrittenOver) {
  Storage s;
  Open(s)->SetString("v1.0Easy", "3-1-2");
  auto other = Open(s);
  auto store = Open(s);
  EventCounts events(*store);
  LogLines log;
  // Items the other tab leaves alone, or writes as they were, are no reason to stop.
  other->SetString("v1.0Easy", "3-1-2");
  other->SetInt("v1.0-sfx", 0);
  store->SetInt("v1.0-bgm", 1);
  EXPECT_EQ(events.writtenElsewhere, 0);
  EXPECT_EQ(s.items.at("zorvane/v1.0-bgm"), "1");

  other->SetString("v1.0Easy", "2-3-1");
  store->SetString("v1.0Easy", "1-2-3");
  EXPECT_EQ(events.writtenElsewhere, 1);
  EXPECT_EQ(store->Trouble(), ELSEWHERE);
  store->SetInt("v1.0-hint", 0);
  store->DeleteAll();
  EXPECT_EQ(events.writtenElsewhere, 1);
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_FALSE(store->Finish());
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], HasSubstr("another tab changed zorvane/v1.0Easy since this one last read or wrote it"));
  EXPECT_EQ(s.items.at("zorvane/v1.0Easy"), "2-3-1");
  EXPECT_EQ(s.items.count("zorvane/v1.0-hint"), 0u);
  EXPECT_EQ(s.items.size(), 3u);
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
