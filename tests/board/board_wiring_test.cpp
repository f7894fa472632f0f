// The board with stand-ins for its touch surface and sound player: what it
// hands the surface at start-up, and which of the player's calls it makes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/touch_surface.h"
#include "features/back_script.h"
#include "features/menu_script.h"
#include "presentation/sound_player.h"
#include "scenes/board_scene.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

class SurfaceStandIn final : public TouchSurface {
 public:
  void Init(BoardScript& board, std::function<void(bool)> selectCallback,
            std::function<void()> dragFinishedCallback) override {
    ++inits;
    given = &board;
    // Sampled inside the call, because once start-up is over the order can no longer be seen. A
    // negative ring index means the chain does not know the slot yet; a board without chains or
    // slots also gives false.
    const ChainScript* chain = board.Chains.empty() ? nullptr : board.Chains.front();
    chainsHadRings = chain && !chain->Slots.empty() && chain->RingIndex(chain->Slots.front()) >= 0;
    // Kept so that a test can play the finger by calling them itself.
    select = std::move(selectCallback);
    dragFinished = std::move(dragFinishedCallback);
  }
  void Leave() override { ++leaves; }

  int inits = 0;
  int leaves = 0;
  BoardScript* given = nullptr;
  bool chainsHadRings = false;
  std::function<void(bool)> select;
  std::function<void()> dragFinished;
};

class PlayerStandIn final : public SoundPlayer {
 public:
  void PlaySfx(SfxType type) override { calls.push_back("PlaySfx " + std::string(SfxTypeName(type))); }
  void StopSfx(SfxType type) override { calls.push_back("StopSfx " + std::string(SfxTypeName(type))); }
  void PlaySnap() override { calls.push_back("PlaySnap"); }
  void ToggleSfx(bool on) override { calls.push_back(on ? "ToggleSfx on" : "ToggleSfx off"); }
  void ToggleBgm(bool on) override { calls.push_back(on ? "ToggleBgm on" : "ToggleBgm off"); }
  // Counted apart from the list, so that ticks from start-up frames cannot upset an exact
  // comparison of the calls.
  void ExplicitLateUpdate() override { ++ticks; }

  std::vector<std::string> calls;
  int ticks = 0;
};

// The easy board with the stand-ins in place of the scene's own surface and
// player, started.
class StandInBoard {
 public:
  explicit StandInBoard(PreferenceStore& prefs) {
    GameSettings::ResetForTests();
    HeadlessOptions o;
    o.prefs = &prefs;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    Runtime& rt = platform_->GetRuntime();
    rt.Scenes().Register("StandIns", [this](Scene& s) {
      board_ = &BuildBoardScene(s, EasyBoardSettings());
      board_->UiBoardScript = &surface;
      board_->AudioScript = &player;
      board_->MenuScript->AudioScript = &player;
    });
    rt.Scenes().LoadScene(0);
    rt.RunFrame();  // loads
    rt.RunFrame();  // starts
  }
  BoardScript& board() { return *board_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) platform_->GetRuntime().RunFrame();
  }

  // Declared before the platform, and so destroyed after it: the scene keeps plain pointers to
  // both.
  SurfaceStandIn surface;
  PlayerStandIn player;

 private:
  std::unique_ptr<HeadlessPlatform> platform_;
  BoardScript* board_ = nullptr;
};

TEST(BoardWiring, StartUpHandsTheSurfaceTheBoardOnceBeforeTheChainsKnowTheirRings) {
  auto prefs = MakeMemoryPreferenceStore();
  // On a fresh store the board would start in the tutorial.
  prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
  StandInBoard run(*prefs);
  EXPECT_EQ(run.surface.inits, 1);
  EXPECT_EQ(run.surface.given, &run.board());
  EXPECT_FALSE(run.surface.chainsHadRings);
  ASSERT_TRUE(run.surface.select && run.surface.dragFinished);

  // The end of a touch saves the arrangement through the callback alone.
  const std::string key = run.board().SaveKey();
  // Shows that start-up saved nothing, so the text found below must come from the callbacks.
  EXPECT_FALSE(prefs->HasKey(key));
  run.surface.select(true);
  run.surface.dragFinished();
  run.surface.select(false);
  EXPECT_EQ(prefs->GetString(key), run.board().ArrangementText());
}

// Counts the asks to write to storage now.
class SaveCountingStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view k) const override { return inner_->HasKey(k); }
  int GetInt(std::string_view k, int d) const override { return inner_->GetInt(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override { return inner_->GetString(k, d); }
  void SetInt(std::string_view k, int v) override { inner_->SetInt(k, v); }
  void SetString(std::string_view k, std::string_view v) override { inner_->SetString(k, v); }
  void DeleteKey(std::string_view k) override { inner_->DeleteKey(k); }
  void DeleteAll() override { inner_->DeleteAll(); }
  // Only counted, not passed on; values set earlier are already in the inner store.
  void Save() override { ++saves; }
  std::vector<PrefEntry> Entries() const override { return inner_->Entries(); }
  int saves = 0;

 private:
  std::unique_ptr<PreferenceStore> inner_ = MakeMemoryPreferenceStore();
};

// The way back leaves the board as it starts, once however often it is
// asked, and the store is written before the screen fades.
TEST(BoardWiring, TheWayBackLeavesTheBoardOnceAndHasTheStoreWritten) {
  SaveCountingStore prefs;
  prefs.SetInt(BoardScript::TUTORIAL_KEY, 1);
  StandInBoard run(prefs);
  BackScript* back = run.board().Owner().GetScene().Find("BackButton")->GetComponent<BackScript>();
  ASSERT_NE(back, nullptr);
  // Taken after start-up, so that only saves made on the way back are measured.
  const int saves = prefs.saves;
  EXPECT_EQ(run.surface.leaves, 0);
  back->Back();
  // The second call must add neither a leave nor a save.
  back->Back();
  EXPECT_EQ(run.surface.leaves, 1);
  EXPECT_EQ(prefs.saves, saves + 1);
}

// The settings menu applies the switches as the board starts it, music first.
TEST(BoardWiring, StartUpAppliesTheStoredSoundSwitchesAndTheFrameTickTicksThePlayer) {
  struct Case {
    const char* name;
    int sfx;  // -1: not stored
    int bgm;
    // The whole list in order, so an extra or swapped call fails the case too.
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"nothing stored", -1, -1, {"ToggleBgm on", "ToggleSfx on"}},
      {"effects off", 0, 1, {"ToggleBgm on", "ToggleSfx off"}},
      {"music off", 1, 0, {"ToggleBgm off", "ToggleSfx on"}},
      {"both off", 0, 0, {"ToggleBgm off", "ToggleSfx off"}},
      {"any other number is on", 7, 2, {"ToggleBgm on", "ToggleSfx on"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = MakeMemoryPreferenceStore();
    // With -1 the key stays absent, which is different from a stored 0: absent gives on, 0 gives
    // off.
    if (c.sfx >= 0) prefs->SetInt("v1.0-sfx", c.sfx);
    if (c.bgm >= 0) prefs->SetInt("v1.0-bgm", c.bgm);
    StandInBoard run(*prefs);
    EXPECT_EQ(run.player.calls, c.calls);
    // Start-up frames may have ticked already, so the three frames are measured from here, one
    // tick each.
    const int ticks = run.player.ticks;
    run.Frames(3);
    EXPECT_EQ(run.player.ticks, ticks + 3);
  }
}

}  // namespace
}  // namespace zorvane::testing
