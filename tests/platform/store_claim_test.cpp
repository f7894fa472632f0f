// Only one game plays on a store: the claim takes it or looks at it, asks for
// it and hands it over; the store behind the game's store is replaced with
// every step, and the scene that shows it starts again once it is read afresh.
#include "platform/core/store_claim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/claimed_store.h"
#include "platform/core/scene.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// A store in memory that can say it is in trouble and counts its Finish.
class FakeStore final : public PreferenceStore {
 public:
  FakeStore(std::string origin, int* finishes) : origin_(std::move(origin)), finishes_(finishes) {
    values_->SetString("origin", origin_);
  }
  bool HasKey(std::string_view key) const override { return values_->HasKey(key); }
  int GetInt(std::string_view key, int d = 0) const override { return values_->GetInt(key, d); }
  std::string GetString(std::string_view key, std::string_view d = {}) const override { return values_->GetString(key, d); }
  void SetInt(std::string_view key, int v) override { values_->SetInt(key, v); }
  void SetString(std::string_view key, std::string_view v) override { values_->SetString(key, v); }
  void DeleteKey(std::string_view key) override { values_->DeleteKey(key); }
  void DeleteAll() override { values_->DeleteAll(); }
  void Save() override {}
  bool Finish() override {
    if (finishes_) ++*finishes_;
    return true;
  }
  std::vector<PrefEntry> Entries() const override { return values_->Entries(); }
  std::string Trouble() const override { return trouble; }

  std::string trouble;

 private:
  std::string origin_;
  int* finishes_;
  std::unique_ptr<PreferenceStore> values_ = MakeMemoryPreferenceStore();
};

// A storage whose lock's holder the test decides: it opens the file afresh
// (numbered) or a look at it, and counts what the claim did to it.
class FakeStorage final : public SharedStorage {
 public:
  bool TryHold() override {
    ++tries;
    if (free) held = true;
    return held;
  }
  void AskHolderToLetGo() override { ++asks; }
  void LetGo() override {
    held = false;
    ++letGo;
  }
  std::string Name() const override { return "the fake store"; }
  std::unique_ptr<PreferenceStore> OpenForPlay() override {
    ++opened;
    return std::make_unique<FakeStore>("file " + std::to_string(opened), &finishes);
  }
  std::unique_ptr<PreferenceStore> OpenForLook() override {
    ++looked;
    return std::make_unique<FakeStore>("look", &finishes);
  }
  std::unique_ptr<PreferenceStore> KeepInMemory(const PreferenceStore& current) override {
    return CopyToMemory(current);
  }

  bool free = true;
  bool held = false;
  int tries = 0, asks = 0, letGo = 0;
  int opened = 0, looked = 0, finishes = 0;
};

class Claim : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.GetRuntime().Scenes().Register("Shown", [](Scene&) {});
    claim_ = std::make_unique<StoreClaim>();
    claim_->Share(store_, lock_, platform_.GetRuntime().Scenes());
    changed_ = claim_->OnStateChanged.Subscribe([this] { states_.push_back(claim_->State()); });
  }

  // Begins with a scene shown, as a game does once it has started.
  void BeginShowing() {
    claim_->Begin();
    platform_.GetRuntime().Scenes().LoadScene("Shown");
    platform_.GetRuntime().RunFrame();
  }
  std::string Origin() { return store_.GetString("origin"); }
  int Loads() const { return loads_; }

  HeadlessPlatform platform_;
  ClaimedStore store_;
  FakeStorage lock_;
  std::unique_ptr<StoreClaim> claim_;
  std::vector<ClaimState> states_;
  Subscription changed_;
  int& opened_ = lock_.opened;
  int& looked_ = lock_.looked;
  int& finishes_ = lock_.finishes;
  int loads_ = 0;
};

TEST_F(Claim, AFreeStoreIsTakenAndPlayedOn) {
  BeginShowing();
  EXPECT_EQ(claim_->State(), ClaimState::Playing);
  EXPECT_TRUE(lock_.held);
  EXPECT_EQ(Origin(), "file 1");
  EXPECT_EQ(looked_, 0);
}

TEST_F(Claim, AStoreAnotherGameHoldsIsOnlyLookedAt) {
  lock_.free = false;
  BeginShowing();
  EXPECT_EQ(claim_->State(), ClaimState::OpenElsewhere);
  EXPECT_EQ(Origin(), "look");
  EXPECT_EQ(opened_, 0) << "the file was opened for play while another game held it";
  // Lock events that are not for it change nothing.
  lock_.TellMayBeFree();
  lock_.TellAsked();
  EXPECT_EQ(claim_->State(), ClaimState::OpenElsewhere);
  EXPECT_EQ(lock_.letGo, 0);
}

TEST_F(Claim, PlayHereAsksTheHolderAndTakesTheStoreOnceItIsFree) {
  lock_.free = false;
  BeginShowing();
  Runtime& rt = platform_.GetRuntime();
  const Subscription loads = rt.Scenes().OnSceneActivated.Subscribe([this](const std::string&) { ++loads_; });
  claim_->PlayHere();
  EXPECT_EQ(claim_->State(), ClaimState::TakingOver);
  EXPECT_EQ(lock_.asks, 1);
  // A word that the lock is still held changes nothing.
  lock_.TellMayBeFree();
  EXPECT_EQ(claim_->State(), ClaimState::TakingOver);
  EXPECT_EQ(opened_, 0);

  lock_.free = true;
  lock_.TellMayBeFree();
  EXPECT_EQ(claim_->State(), ClaimState::Playing);
  EXPECT_EQ(opened_, 1);
  // The scene that showed the look plays on it to its end; the one that
  // starts again reads the storage afresh.
  EXPECT_EQ(Origin(), "look");
  rt.RunFrame();
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), "Shown");
  EXPECT_EQ(Origin(), "file 1");
  EXPECT_EQ(states_, (std::vector<ClaimState>{ClaimState::OpenElsewhere, ClaimState::TakingOver, ClaimState::Playing}));
  rt.Scenes().OnSceneActivated.Unsubscribe(loads);
}

TEST_F(Claim, PlayHereOnAStoreThatCameFreeTakesItAtOnce) {
  lock_.free = false;
  BeginShowing();
  lock_.free = true;
  claim_->PlayHere();
  EXPECT_EQ(claim_->State(), ClaimState::Playing);
  EXPECT_EQ(lock_.asks, 0);
  platform_.GetRuntime().RunFrame();
  EXPECT_EQ(Origin(), "file 1");
}

TEST_F(Claim, AskedToLetGoItSavesStopsWritingAndCanTakeItBack) {
  BeginShowing();
  store_.SetString("moves", "ten");
  lock_.TellAsked();
  EXPECT_EQ(finishes_, 1) << "the game let go without writing what it held";
  EXPECT_EQ(lock_.letGo, 1);
  EXPECT_EQ(claim_->State(), ClaimState::TakenOver);
  // It goes on in memory with what it had, which nothing writes out.
  EXPECT_EQ(store_.GetString("moves"), "ten");
  EXPECT_EQ(Origin(), "file 1");
  store_.SetString("moves", "eleven");
  EXPECT_TRUE(store_.Finish());
  EXPECT_EQ(finishes_, 1);

  // Played here again: it asks for the store back and reads it afresh.
  lock_.free = false;
  claim_->PlayHere();
  EXPECT_EQ(claim_->State(), ClaimState::TakingOver);
  lock_.free = true;
  lock_.TellMayBeFree();
  platform_.GetRuntime().RunFrame();
  EXPECT_EQ(claim_->State(), ClaimState::Playing);
  EXPECT_EQ(Origin(), "file 2");
}

TEST_F(Claim, AStoreWrittenElsewhereShowsTheGameTakenOver) {
  BeginShowing();
  store_.OnWrittenElsewhere.Raise();
  EXPECT_EQ(claim_->State(), ClaimState::TakenOver);
  // It still holds the lock: Play here reads the storage afresh at once.
  claim_->PlayHere();
  EXPECT_EQ(lock_.asks, 0);
  platform_.GetRuntime().RunFrame();
  EXPECT_EQ(claim_->State(), ClaimState::Playing);
  EXPECT_EQ(Origin(), "file 2");
}

TEST(ClaimedStoreTest, PassesEverythingOnAndTellsTroubleAtEveryReplacement) {
  ClaimedStore store;
  int troubleTold = 0, writtenTold = 0;
  store.OnTroubleChanged.Subscribe([&] { ++troubleTold; });
  store.OnWrittenElsewhere.Subscribe([&] { ++writtenTold; });
  auto first = std::make_unique<FakeStore>("first", nullptr);
  FakeStore* firstStore = first.get();
  store.Replace(std::move(first));
  EXPECT_EQ(troubleTold, 1) << "a new store's trouble is not looked at";
  store.SetInt("n", 3);
  EXPECT_EQ(firstStore->GetInt("n", 0), 3);

  firstStore->trouble = "Progress can't be saved: the disk is full";
  firstStore->OnTroubleChanged.Raise();
  EXPECT_EQ(troubleTold, 2);
  EXPECT_EQ(store.Trouble(), "Progress can't be saved: the disk is full");
  firstStore->OnWrittenElsewhere.Raise();
  EXPECT_EQ(writtenTold, 1);

  // A replacement without trouble clears it, and the old store is heard no more.
  store.Replace(CopyToMemory(store));
  EXPECT_EQ(troubleTold, 3);
  EXPECT_EQ(store.Trouble(), "");
  EXPECT_EQ(store.GetInt("n", 0), 3);
  EXPECT_EQ(store.GetString("origin"), "first");
}

}  // namespace
}  // namespace zorvane
