// The start press in both board scenes: what the board starts in regular play
// on a solved and on a scrambled board and in the tutorial, the reference
// menu it shows, and the overlay that covers the board until then.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/ui.h"
#include "presentation/board_grow_script.h"
#include "presentation/button_focus_script.h"
#include "presentation/solve_effect_script.h"
#include "scenes/board_geometry.h"
#include "scenes/board_palette.h"
#include "scenes/board_scene.h"
#include "tests/board/board_fixture.h"
#include "tests/presentation/effects_fixture.h"
#include "tests/support/ui_taps.h"

namespace zorvane::testing {
namespace {

enum class Start { Tutorial, RegularSolved, RegularScrambled };

struct Case {
  const char* scene;
  Start start;
};

std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  const char* what[] = {"Tutorial", "RegularSolved", "RegularScrambled"};
  return std::string(info.param.scene) + what[static_cast<int>(info.param.start)];
}

// The solved arrangement of a scene's board with its first two differently coloured slots swapped.
std::string ScrambledText(const std::string& scene) {
  const BoardSceneSettings settings = scene == "EasyScene" ? EasyBoardSettings() : HardBoardSettings();
  const BoardGeometry geometry = MakeBoardGeometry(settings.side, settings.edgeLength);
  std::vector<int> colors(geometry.slots.size());
  for (const SlotGeometry& g : geometry.slots)
    colors[static_cast<size_t>(g.id)] = static_cast<int>(DefaultColorOf(g, geometry.side));
  for (size_t i = 1; i < colors.size(); ++i)
    if (colors[i] != colors[0]) {
      std::swap(colors[0], colors[i]);
      break;
    }
  std::string text;
  for (size_t i = 0; i < colors.size(); ++i) text += (i ? "-" : "") + std::to_string(colors[i]);
  return text;
}

class StartPress : public ::testing::TestWithParam<Case> {
 protected:
  StartPress() : prefs_(MakeMemoryPreferenceStore()) {
    const Case& c = GetParam();
    if (c.start != Start::Tutorial) prefs_->SetInt(BoardScript::TUTORIAL_KEY, 1);
    if (c.start == Start::RegularScrambled)
      prefs_->SetString(std::string("v1.0") + PuzzleKey(), ScrambledText(c.scene));
    run_ = std::make_unique<BoardRun>(c.scene, prefs_.get());
    // The sounds are heard by a recorder, and a reference menu stands hidden, as start-up leaves it.
    board().AudioScript = &sounds_;
    pulse().AudioScript = &sounds_;
    menu_ = &scene().CreateObject("Reference Menu");
    menu_->SetActive(false);
    board().ReferenceMenu = menu_;
    taps_ = std::make_unique<UiTaps>(scene(), 1080, 1920);
  }
  ~StartPress() override { GameSettings::ResetForTests(); }

  static const char* PuzzleKey() { return std::string(GetParam().scene) == "EasyScene" ? "Easy" : "Hard"; }
  Scene& scene() { return *run_->rt().Scenes().ActiveScene(); }
  BoardScript& board() { return run_->board(); }
  SolveEffectScript& pulse() { return *dynamic_cast<SolveEffectScript*>(board().SolveEffectScript); }
  BoardGrowScript& grow() { return *dynamic_cast<BoardGrowScript*>(board().BoardGrowScript); }
  bool Played(SfxType sfx) const {
    return std::find(sounds_.played.begin(), sounds_.played.end(), sfx) != sounds_.played.end();
  }

  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<BoardRun> run_;
  RecordingSoundPlayer sounds_;
  SceneObject* menu_ = nullptr;
  std::unique_ptr<UiTaps> taps_;
};

TEST_P(StartPress, ThePressStartsWhatTheBoardsStateCallsFor) {
  const Start start = GetParam().start;
  ASSERT_EQ(board().IsSolved(), start != Start::RegularScrambled);
  ASSERT_EQ(board().GetState(), start == Start::Tutorial ? BoardScript::State::Tutorial : BoardScript::State::Regular);
  // Let the frame rate drop first, so the press is seen to raise it.
  run_->Frames(40);
  taps_->Tap("StartButton");

  // One pulse in every case; the sound and the glow only with a solved board.
  EXPECT_EQ(pulse().Animations().size(), 1u);
  const bool solved = start != Start::RegularScrambled;
  EXPECT_EQ(Played(SfxType::SolvePulse), solved);
  EXPECT_EQ(Played(SfxType::StartUnsolved), !solved);
  // The scrambled board pops to 110 % at once.
  EXPECT_EQ(grow().CurrentScale(), solved ? 1.0f : 1.1f);
  // The reference menu waits for the tutorial's first lesson.
  EXPECT_EQ(menu_->ActiveSelf(), start != Start::Tutorial);
  EXPECT_EQ(run_->rt().GetDisplay().TargetFrameRate(), GameSettings::ACTIVE_MAX_FRAME_RATE);
  if (start != Start::Tutorial) {
    run_->Frames(40);
    EXPECT_EQ(run_->rt().GetDisplay().TargetFrameRate(), GameSettings::MIN_FRAME_RATE);
  }
}

TEST_P(StartPress, TheOverlayKeepsTouchesOffTheBoardUntilPressedAndIsGoneASecondAfter) {
  const SceneObject& overlay = *scene().Find("Start Overlay");
  const SceneObject* surface = scene().Find("Board Surface");
  // The middle of the screen lies on the board: the cover takes it until the
  // press. The screen is as wide as the canvas, so its pixels are canvas units.
  const glm::vec2 middle = taps_->CentreOf("StartButton");
  const SceneObject* hit = UiEventSystem::HitTest(scene(), middle);
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(hit, surface);
  taps_->Tap("StartButton");
  EXPECT_EQ(UiEventSystem::HitTest(scene(), middle), surface);
  run_->Frames(58);
  EXPECT_TRUE(overlay.ActiveSelf());
  run_->Frames(3);
  EXPECT_FALSE(overlay.ActiveSelf());
  // Pressed once, it does not come back.
  run_->Frames(120);
  EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_P(StartPress, TheChromesTickPulsesTheRingsAroundTheStartButtonUntilThePress) {
  const auto& rings = *scene().Find("Focus Rings")->GetComponent<ButtonFocusScript>();
  run_->Frames(3);
  const std::vector<float> before = rings.FadeTimes();
  run_->Frames(3);
  EXPECT_NE(rings.FadeTimes(), before);
  EXPECT_EQ(rings.Owner().Position(), scene().Find("StartButton")->Position());
  taps_->Tap("StartButton");
  run_->Frames(30);
  // Run out within a quarter of a second, and invisible.
  for (const ButtonFocusData& ring : rings.Data) EXPECT_EQ(ring.Image->color.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Boards, StartPress,
                         ::testing::Values(Case{"EasyScene", Start::Tutorial}, Case{"EasyScene", Start::RegularSolved},
                                           Case{"EasyScene", Start::RegularScrambled},
                                           Case{"HardScene", Start::Tutorial}, Case{"HardScene", Start::RegularSolved},
                                           Case{"HardScene", Start::RegularScrambled}),
                         NameOf);

}  // namespace
}  // namespace zorvane::testing
