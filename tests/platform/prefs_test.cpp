// What every preference store must do, held against each back end: defaults, kinds, deletes, order, odd bytes.
#include "platform/core/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using Flat = std::vector<std::pair<std::string, PrefValue>>;

// Pair and vector equality then check keys, values, order and count in one comparison, so a stray
// or misplaced entry fails a test as surely as a wrong value.
Flat Flatten(const std::vector<PrefEntry>& entries) {
  Flat flat;
  for (const PrefEntry& e : entries) flat.emplace_back(e.key, e.value);
  return flat;
}

// One row of the table the whole suite runs over. `open` is a plain function pointer, so the
// lambdas given for it can't capture; what they need comes in through `folder`.
struct Backend {
  const char* name;
  std::unique_ptr<PreferenceStore> (*open)(const fs::path& folder);
  // Whether a store opened again on the same folder still holds what was set.
  bool keepsValues;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages instead of
// the struct's raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

// A row added here runs every PrefContract test. The memory store ignores the folder and starts
// empty each time, hence its `false`.
const Backend BACKENDS[] = {
    {"Memory", [](const fs::path&) { return MakeMemoryPreferenceStore(); }, false},
    {"Sqlite", [](const fs::path& folder) { return OpenSqlitePreferenceStore(folder / "prefs.sqlite"); },
     true},
};

// GoogleTest builds a new fixture for each test and back end, so no test sees another's keys.
class PrefContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = GetParam().open(folder_); }
  // The store closes before its folder goes.
  void TearDown() override { store_.reset(); }

  // A file back end must give the same answers from its cache and from what
  // it wrote, so each check runs live and again on a store opened afresh.
  template <typename Check>
  void ExpectNowAndAfterReopen(Check check) {
    {
      // The inner block ends this trace before the second pass, so a failure names only the store
      // it came from.
      SCOPED_TRACE("live store");
      check(*store_);
    }
    if (!GetParam().keepsValues) return;
    // Close first: assignment alone would open the new store while the old one still lived. Most
    // tests never call Save(), so closing must be enough to keep their values.
    store_.reset();
    store_ = GetParam().open(folder_);
    SCOPED_TRACE("reopened store");
    // `store_` is now another object, which is why checks take the store as a parameter instead of
    // holding a reference to the old one.
    check(*store_);
  }

  ::zorvane::testing::TestFolder folder_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PrefContract, MissingKeysGiveTheDefault) {
  store_->SetInt("present", 1);
  ExpectNowAndAfterReopen([](PreferenceStore& s) {
    EXPECT_FALSE(s.HasKey("absent"));
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetInt("absent", -7), -7);
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_EQ(s.GetString("absent", "fallback"), "fallback");
    // Keys are case-sensitive: "present" was set, "Present" was not.
    EXPECT_FALSE(s.HasKey("Present"));
  });
}

TEST_P(PrefContract, IntsKeepTheirWholeRange) {
  const std::pair<const char*, int> cases[] = {
      {"zero", 0}, {"one", 1}, {"minus", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"big", 123456789},
  };
  for (const auto& [key, value] : cases) store_->SetInt(key, value);
  ExpectNowAndAfterReopen([&](PreferenceStore& s) {
    for (const auto& [key, value] : cases) {
      EXPECT_TRUE(s.HasKey(key)) << key;
      // 42 is none of the values set, so a lost key can't pass for a stored one, as a lost "zero"
      // would with the default of 0.
      EXPECT_EQ(s.GetInt(key, 42), value) << key;
    }
  });
}

// An empty view may carry a null pointer; it must still be an empty text,
// not a missing one.
TEST_P(PrefContract, EmptyTextsAreValuesAndKeys) {
  store_->SetString("name", std::string_view{});
  store_->SetInt(std::string_view{}, 5);
  ExpectNowAndAfterReopen([](PreferenceStore& s) {
    EXPECT_TRUE(s.HasKey("name"));
    EXPECT_EQ(s.GetString("name", "fallback"), "");
    EXPECT_TRUE(s.HasKey(""));
    EXPECT_EQ(s.GetInt(""), 5);
    EXPECT_EQ(Flatten(s.Entries()), (Flat{{"", 5}, {"name", ""s}}));
  });
}

TEST_P(PrefContract, SettingTheOtherKindReplacesTheValue) {
  store_->SetString("was_text", "12");
  store_->SetInt("was_text", 3);
  store_->SetInt("was_int", 12);
  store_->SetString("was_int", "3");
  ExpectNowAndAfterReopen([](PreferenceStore& s) {
    // The keys are named for the kind they held first. A read of the wrong kind gives the default
    // and converts nothing: "was_int" now holds the text "3", yet GetInt returns -1.
    EXPECT_EQ(s.GetInt("was_text", -1), 3);
    EXPECT_EQ(s.GetString("was_text", "other kind"), "other kind");
    EXPECT_EQ(s.GetString("was_int", "other kind"), "3");
    EXPECT_EQ(s.GetInt("was_int", -1), -1);
    EXPECT_EQ(Flatten(s.Entries()), (Flat{{"was_int", "3"s}, {"was_text", 3}}));
  });
}

// Texts that read as its probes ("0", "1", none at all) are still texts.
TEST_P(PrefContract, HoldsIntTellsAnIntegerFromAText) {
  // 0 is also what GetInt gives for a missing key, so the value alone can't tell the two apart.
  store_->SetInt("int", 0);
  store_->SetString("zero", "0");
  store_->SetString("one", "1");
  store_->SetString("empty", "");
  ExpectNowAndAfterReopen([](PreferenceStore& s) {
    EXPECT_TRUE(HoldsInt(s, "int"));
    for (const char* text : {"zero", "one", "empty", "missing"}) EXPECT_FALSE(HoldsInt(s, text)) << text;
  });
}

TEST_P(PrefContract, SettingAgainKeepsTheLatest) {
  store_->SetInt("level", 1);
  store_->SetString("arrangement", "RGB");
  // Saving between the rounds makes the second one replace values already saved, not just pending
  // ones.
  store_->Save();
  store_->SetInt("level", 2);
  store_->SetString("arrangement", "BGR");
  store_->Save();
  ExpectNowAndAfterReopen([](PreferenceStore& s) {
    EXPECT_EQ(Flatten(s.Entries()), (Flat{{"arrangement", "BGR"s}, {"level", 2}}));
  });
}

TEST_P(PrefContract, DeleteKeyRemovesOnlyThatKey) {
  store_->SetInt("keep", 1);
  store_->SetString("drop", "x");
  store_->DeleteKey("drop");
  // Deleting a key that was never set is allowed and changes nothing.
  store_->DeleteKey("never_set");
  ExpectNowAndAfterReopen([](PreferenceStore& s) {
    EXPECT_FALSE(s.HasKey("drop"));
    EXPECT_EQ(s.GetString("drop", "gone"), "gone");
    EXPECT_EQ(Flatten(s.Entries()), (Flat{{"keep", 1}}));
  });
}

TEST_P(PrefContract, DeleteAllEmptiesAndTheStoreGoesOn) {
  store_->SetInt("a", 1);
  store_->SetString("b", "2");
  store_->DeleteAll();
  ExpectNowAndAfterReopen([](PreferenceStore& s) { EXPECT_TRUE(s.Entries().empty()); });
  // Where values are kept, this writes to the store reopened by the check above, so an emptied
  // store must take new keys after a reopen too.
  store_->SetInt("after", 3);
  ExpectNowAndAfterReopen([](PreferenceStore& s) { EXPECT_EQ(Flatten(s.Entries()), (Flat{{"after", 3}})); });
}

// By unsigned bytes: upper case before lower, a prefix before its longer
// keys, UTF-8 after ASCII.
TEST_P(PrefContract, EntriesAreSortedByKeyBytes) {
  // Set out of order on purpose. The `s` suffix keeps the zero byte in "a\0", a two-byte key apart
  // from "a" that sorts before "aa" because 0 is below 'a'. As a signed char, 0xc3 would be
  // negative and come first of the non-empty keys.
  for (const std::string& key : {"b"s, "\xc3\xa4"s, "aa"s, "a\0"s, "B"s, "a"s, ""s}) store_->SetInt(key, 0);
  ExpectNowAndAfterReopen([](PreferenceStore& s) {
    std::vector<std::string> keys;
    for (const PrefEntry& e : s.Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{""s, "B"s, "a"s, "a\0"s, "aa"s, "b"s, "\xc3\xa4"s}));
  });
}

TEST_P(PrefContract, AnyBytesServeAsKeysAndTexts) {
  // Quotes, SQL and placeholder signs would upset a store that pasted texts into its statements;
  // the zero byte would cut short one that read them as C strings.
  const std::string texts[] = {
      "it's",
      "say \"hi\"",
      "'); DROP TABLE prefs; --",
      "?1 :key @v $x %s",
      "Zorvane \u2713 \u4e09\u89d2 \U0001F3B2",
      "line\nbreak\ttab\r",
      "nul\0inside"s,
      "\xff\xfe not UTF-8",
      std::string(100'000, 'x'),
  };
  for (const std::string& text : texts) store_->SetString(text, text);
  ExpectNowAndAfterReopen([&](PreferenceStore& s) {
    // Catches keys that were merged or added, which the lookups below could miss.
    EXPECT_EQ(s.Entries().size(), std::size(texts));
    for (const std::string& text : texts) EXPECT_EQ(s.GetString(text, "missing"), text) << text.substr(0, 40);
  });
}

// The name becomes the end of each test's name, as in "/Memory", so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PrefContract, ::testing::ValuesIn(BACKENDS),
                         [](const ::testing::TestParamInfo<Backend>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
