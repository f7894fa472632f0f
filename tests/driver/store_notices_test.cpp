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
#include "features/open_elsewhere_script.h"
#include "platform/core/camera.h"
#include "platform/core/frame_shell.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/store_claim.h"
#include "platform/headless/headless_platform.h"
#include "scenes/scene_list.h"

namespace zorvane {
namespace {

// A claim the test moves from state to state, counting the presses it hears.
class ShownClaim final : public StoreClaim {
 public:
  void Become(ClaimState state) { SetState(state); }
  void PlayHere() override { ++presses; }
  int presses = 0;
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
  Notices(const std::string& scene, Screen screen) : screen_(screen), platform_(Options(screen, &store_)) {
    store_.SetInt("v1.0-tutorial", 1);
    Runtime& rt = platform_.GetRuntime();
    rt.SetClaim(&claim_);
    RegisterScenes(rt.Scenes());
    rt.Scenes().LoadScene(scene);
    shell_ = std::make_unique<FrameShell>(rt);
    rt.OnFrameBegin.Subscribe([this] { shell_->BeginFrame(); });
    rt.RunFor(0.5);
  }
  ~Notices() {
    platform_.GetRuntime().Scenes().UnloadAll();
    platform_.GetRuntime().SetClaim(nullptr);
  }

  Runtime& Rt() { return platform_.GetRuntime(); }
  Scene& Shown() { return *Rt().Scenes().ActiveScene(); }
  std::vector<UiElementState> Ui() { return ReadUiElements(Shown(), screen_.width, screen_.height); }
  const UiElementState* Element(const std::string& name) {
    ui_ = Ui();
    for (const UiElementState& e : ui_)
      if (e.name == name) return &e;
    ADD_FAILURE() << "no " << name << " in " << Shown().Name();
    return nullptr;
  }
  // A finger's tap at the centre of a dumped rectangle (pixels from the top-left).
  void TapAt(const glm::vec4& rect) {
    const glm::vec2 at(rect.x + rect.z / 2, static_cast<float>(screen_.height) - (rect.y + rect.w / 2));
    shell_->Deliver({PointerPhase::Down, at});
    shell_->Deliver({PointerPhase::Up, at});
  }
  // The board's extent on the screen, in pixels from the top-left: the rows
  // of slot centres, with half a row more above the top one and below the last.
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

  ShownClaim claim_;
  TroubledStore store_;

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
  ASSERT_FALSE(n.Element("OpenElsewhereText")->active);
  ASSERT_FALSE(n.Element("PlayHereButton")->active);
  for (ClaimState state : {ClaimState::OpenElsewhere, ClaimState::TakingOver, ClaimState::TakenOver}) {
    SCOPED_TRACE(ClaimStateName(state));
    n.claim_.Become(state);
    n.Rt().RunFrame();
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
    const int before = n.claim_.presses;
    n.TapAt(button.rect);
    EXPECT_EQ(n.claim_.presses, before + 1);
  }
  n.claim_.Become(ClaimState::Playing);
  n.Rt().RunFrame();
  EXPECT_FALSE(n.Element("OpenElsewhereText")->active);
  EXPECT_FALSE(n.Rt().Keys().HeldOff());
}

TEST_P(StoreNotices, TheTroubleLineShowsUntilItClearsAndCoversNothing) {
  for (const Screen screen : {Screen{1080, 1920}, Screen{1080, 2340}, Screen{1080, 1620}, Screen{1440, 3200}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Notices n(GetParam(), screen);
    EXPECT_FALSE(n.Element("StoreTroubleText")->active);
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
    EXPECT_FALSE(n.Element("StoreTroubleText")->active);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StoreNotices, ::testing::ValuesIn(SCENES));

TEST(StoreNoticesKeys, AKeyUnderTheOverlayDoesNotReachTheBoard) {
  Notices n("EasyScene", {1080, 1920});
  n.claim_.Become(ClaimState::OpenElsewhere);
  n.Rt().RunFrame();
  n.Rt().Keys().Deliver({"Escape", true});
  n.Rt().Keys().Deliver({"Escape", false});
  n.Rt().RunFor(2);
  EXPECT_EQ(n.Rt().Scenes().ActiveSceneName(), "EasyScene") << "Escape led back to the menu under the overlay";
  // Once the game plays here again, the same key does.
  n.claim_.Become(ClaimState::Playing);
  n.Rt().RunFrame();
  n.Rt().Keys().Deliver({"Escape", true});
  n.Rt().Keys().Deliver({"Escape", false});
  n.Rt().RunFor(2);
  EXPECT_EQ(n.Rt().Scenes().ActiveSceneName(), "DifficultyScene");
}

}  // namespace
}  // namespace zorvane
