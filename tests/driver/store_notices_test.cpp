// Every scene's store notices, as the dumps report them: while another game
// plays on the store, the overlay lies over the whole game, takes every touch
// and holds the keys off, and its Play here reaches the claim; the trouble
// line shows while the store is in trouble, and never covers the board or a
// control, on any phone's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/ui_elements.h"
#include "board/board_script.h"
#include "board/slot_script.h"
#include "features/store_notices_script.h"
#include "platform/core/camera.h"
#include "platform/core/frame_shell.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/claimed_store.h"
#include "platform/core/store_claim.h"
#include "platform/headless/headless_platform.h"
#include "scenes/scene_list.h"

namespace zorvane {
namespace {

// A storage whose lock the test frees and takes, counting what was asked of
// it; it opens stores in memory.
class FakeStorage final : public SharedStorage {
 public:
  bool TryHold() override { return held = held || free; }
  void AskHolderToLetGo() override { ++asks; }
  void LetGo() override { held = false; }
  std::string Name() const override { return "the test's store"; }
  std::unique_ptr<PreferenceStore> OpenForPlay() override { return MakeMemoryPreferenceStore(); }
  std::unique_ptr<PreferenceStore> OpenForLook() override { return MakeMemoryPreferenceStore(); }
  std::unique_ptr<PreferenceStore> KeepInMemory(const PreferenceStore&) override { return MakeMemoryPreferenceStore(); }
  bool free = false, held = false;
  int asks = 0;
};

// A store in memory whose trouble the test sets.
class TroubledStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override { return values_->HasKey(key); }
  int GetInt(std::string_view key, int d = 0) const override { return values_->GetInt(key, d); }
  std::string GetString(std::string_view key, std::string_view d = {}) const override { return values_->GetString(key, d); }
  void SetInt(std::string_view key, int v) override { values_->SetInt(key, v); }
  void SetString(std::string_view key, std::string_view v) override { values_->SetString(key, v); }
  void DeleteKey(std::string_view key) override { values_->DeleteKey(key); }
  void DeleteAll() override { values_->DeleteAll(); }
  void Save() override {}
  std::vector<PrefEntry> Entries() const override { return values_->Entries(); }
  std::string Trouble() const override { return trouble_; }
  void SetTrouble(std::string trouble) {
    trouble_ = std::move(trouble);
    OnTroubleChanged.Raise();
  }

 private:
  std::string trouble_;
  std::unique_ptr<PreferenceStore> values_ = MakeMemoryPreferenceStore();
};

struct Screen {
  int width, height;
};

class Notices {
 public:
  // `playing`: the game holds its store; else another game does.
  Notices(const std::string& scene, Screen screen, bool playing = false)
      : screen_(screen), platform_(Options(screen, &store_)) {
    lock_.free = playing;
    store_.SetInt("v1.0-tutorial", 1);
    Runtime& rt = platform_.GetRuntime();
    rt.Claim().Share(claimed_, lock_, rt.Scenes());
    rt.Claim().Begin();
    RegisterScenes(rt.Scenes());
    rt.Scenes().LoadScene(scene);
    shell_ = std::make_unique<FrameShell>(rt);
    rt.OnFrameBegin.Subscribe([this] { shell_->BeginFrame(); });
    rt.RunFor(0.5);
  }
  ~Notices() {
    platform_.GetRuntime().Scenes().UnloadAll();
    platform_.GetRuntime().Claim().Unshare();
  }

  Runtime& Rt() { return platform_.GetRuntime(); }
  Scene& Shown() { return *Rt().Scenes().ActiveScene(); }
  std::vector<UiElementState> Ui() { return ReadUiElements(Shown(), screen_.width, screen_.height); }
  const UiElementState* Element(const std::string& name, bool needed = true) {
    ui_ = Ui();
    for (const UiElementState& e : ui_)
      if (e.name == name) return &e;
    if (needed) ADD_FAILURE() << "no " << name << " in " << Shown().Name();
    return nullptr;
  }
  // The notices are made only once there is something to show.
  bool Shows(const std::string& name) {
    const UiElementState* e = Element(name, false);
    return e && e->active;
  }
  // A finger's tap at the centre of a dumped rectangle (pixels from the top-left).
  void TapAt(const glm::vec4& rect) {
    const glm::vec2 at(rect.x + rect.z / 2, static_cast<float>(screen_.height) - (rect.y + rect.w / 2));
    shell_->Deliver({PointerPhase::Down, at});
    shell_->Deliver({PointerPhase::Up, at});
  }
  // The board's extent on the screen, in pixels from the top-left: the rows
  // of slot centres, with a row more above the top one and below the last.
  std::pair<float, float> BoardRows() {
    const BoardScript& board = *Shown().Find("Board")->GetComponent<BoardScript>();
    const Camera& camera = *Shown().Find("Main Camera")->GetComponent<Camera>();
    std::vector<float> ys;
    for (const SlotScript* s : board.Slots)
      ys.push_back(static_cast<float>(screen_.height) -
                   camera.WorldToScreenPoint(s->GetPosition(), screen_.width, screen_.height).y);
    std::sort(ys.begin(), ys.end());
    std::vector<float> rows;
    for (float y : ys)
      if (rows.empty() || y - rows.back() > 1) rows.push_back(y);
    const float row = (rows.back() - rows.front()) / static_cast<float>(rows.size() - 1);
    return {rows.front() - row, rows.back() + row};
  }

  TroubledStore store_;
  FakeStorage lock_;

 private:
  static HeadlessOptions Options(Screen screen, PreferenceStore* store) {
    HeadlessOptions o;
    o.screenWidth = screen.width;
    o.screenHeight = screen.height;
    o.prefs = store;
    return o;
  }
  Screen screen_;
  HeadlessPlatform platform_;
  // The store the runtime's claim shares, of its own.
  ClaimedStore claimed_;

  std::unique_ptr<FrameShell> shell_;
  std::vector<UiElementState> ui_;
};

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

const char* const SCENES[] = {"IntroScene", "DifficultyScene", "EasyScene", "HardScene"};

class StoreNotices : public ::testing::TestWithParam<const char*> {};

TEST_P(StoreNotices, TheOverlayFollowsTheClaimTakesEveryTouchAndHoldsTheKeysOff) {
  Notices n(GetParam(), {1080, 2340});
  auto expectShown = [&](ClaimState state) {
    SCOPED_TRACE(ClaimStateName(state));
    ASSERT_EQ(n.Rt().Claim().State(), state);
    const UiElementState* text = n.Element("OpenElsewhereText");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->active);
    EXPECT_EQ(text->text, OpenElsewhereWordsFor(state).title);
    EXPECT_TRUE(n.Rt().Keys().HeldOff());
    for (const UiElementState& e : n.Ui()) {
      if (e.name == "PlayHereButton" || e.name == "OpenElsewhereText") continue;
      EXPECT_FALSE(e.reachable) << e.name << " takes taps under the overlay";
    }
    const UiElementState button = *n.Element("PlayHereButton");
    EXPECT_TRUE(button.reachable && button.interactable);
    // Inside the screen, and a thumb's size on a phone 411 dp wide.
    EXPECT_GE(button.rect.y, 0);
    EXPECT_LE(button.rect.y + button.rect.w, 2340);
    EXPECT_GE(button.rect.w / (1080 / 411.0f), 48);
  };
  auto tapPlayHere = [&] {
    n.TapAt(n.Element("PlayHereButton")->rect);
    n.Rt().RunFrame();
  };
  expectShown(ClaimState::OpenElsewhere);
  tapPlayHere();
  EXPECT_EQ(n.lock_.asks, 1);
  expectShown(ClaimState::TakingOver);
  tapPlayHere();
  EXPECT_EQ(n.lock_.asks, 2) << "a second press does not ask again";

  // The other game lets go: the scene starts again, on a store this game plays.
  n.lock_.free = true;
  n.lock_.TellMayBeFree();
  n.Rt().RunFor(0.5);
  EXPECT_EQ(n.Rt().Claim().State(), ClaimState::Playing);
  EXPECT_FALSE(n.Shows("OpenElsewhereText"));
  EXPECT_FALSE(n.Rt().Keys().HeldOff());

  // Taken over, mid-scene: the overlay comes, and Play here takes the store back.
  n.lock_.free = false;
  n.lock_.TellAsked();
  n.Rt().RunFrame();
  expectShown(ClaimState::TakenOver);
  n.lock_.free = true;
  tapPlayHere();
  n.Rt().RunFor(0.5);
  EXPECT_EQ(n.Rt().Claim().State(), ClaimState::Playing);
  EXPECT_FALSE(n.Shows("OpenElsewhereText"));
  EXPECT_FALSE(n.Rt().Keys().HeldOff());
}

TEST_P(StoreNotices, TheTroubleLineShowsUntilItClearsAndCoversNothing) {
  for (const Screen screen : {Screen{1080, 1920}, Screen{1080, 2340}, Screen{1080, 1620}, Screen{1440, 3200}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Notices n(GetParam(), screen, true);
    EXPECT_FALSE(n.Shows("StoreTroubleText"));
    n.store_.SetTrouble("Progress can't be saved: the disk is full");
    n.Rt().RunFrame();
    n.store_.SetTrouble("Progress can't be saved: the disk is full");
    const UiElementState line = *n.Element("StoreTroubleText");
    EXPECT_TRUE(line.active);
    EXPECT_EQ(line.text, "Progress can't be saved: the disk is full");
    EXPECT_GE(line.rect.y, 0);
    // What shows now; a panel that opens over it (the settings) hides it,
    // as the line lies under every other canvas.
    for (const UiElementState& e : n.Ui()) {
      if (e.name == "StoreTroubleText" || !e.active || e.alpha <= 0) continue;
      EXPECT_FALSE(Overlap(line.rect, e.rect)) << "the line covers " << e.name;
    }
    if (n.Shown().Find("Board")) {
      const auto [top, bottom] = n.BoardRows();
      EXPECT_LT(line.rect.y + line.rect.w, top) << "the line covers the board";
      (void)bottom;
    }
    n.store_.SetTrouble("");
    n.Rt().RunFrame();
    EXPECT_FALSE(n.Shows("StoreTroubleText"));
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StoreNotices, ::testing::ValuesIn(SCENES));

TEST(StoreNoticesKeys, AKeyUnderTheOverlayDoesNotReachTheBoard) {
  Notices n("EasyScene", {1080, 1920});
  n.Rt().Keys().Deliver({"Escape", true});
  n.Rt().Keys().Deliver({"Escape", false});
  n.Rt().RunFor(2);
  EXPECT_EQ(n.Rt().Scenes().ActiveSceneName(), "EasyScene") << "Escape led back to the menu under the overlay";
  // Once the game plays here again, the same key does.
  n.lock_.free = true;
  n.Rt().Claim().PlayHere();
  n.Rt().RunFor(0.5);
  n.Rt().Keys().Deliver({"Escape", true});
  n.Rt().Keys().Deliver({"Escape", false});
  n.Rt().RunFor(2);
  EXPECT_EQ(n.Rt().Scenes().ActiveSceneName(), "DifficultyScene");
}

}  // namespace
}  // namespace zorvane
