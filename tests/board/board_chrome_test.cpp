// The chrome in the board scenes: its layout on every portrait phone, and the
// board's commands and gates that it carries (settings, shuffle press and
// release, input blocking around shuffles and undo playback).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "presentation/reference_menu_script.h"
#include "presentation/ui_script.h"
#include "tests/board/board_fixture.h"
#include "tests/support/ui_taps.h"

namespace zorvane::testing {
namespace {

// The same in pixels as the canvas is in units, so a share of the screen's height can be compared
// directly with a box's canvas coordinates.
constexpr int WIDTH = 1080;

// An axis-aligned rectangle with y up: `lo` is the lower left corner and `hi` the upper right.
struct Box {
  std::string name;
  glm::vec2 lo, hi;
};

// Corners 0 and 2 lie diagonally opposite, which is enough for an unrotated rectangle. The named
// object must exist and carry a UiRect, as neither lookup is checked.
Box BoxOf(const Scene& scene, const std::string& name) {
  glm::vec3 c[4];
  scene.Find(name)->GetComponent<UiRect>()->WorldCorners(c);
  return {name, glm::vec2(c[0]), glm::vec2(c[2])};
}

// On each axis one of the two differences is the free space between the boxes, and the larger axis
// counts. With x ranges 0 to 100 and 130 to 200 and equal heights, x gives max(-200, 30) = 30 and
// y is negative, so the gap is 30. A negative result means they overlap on both axes.
float Gap(const Box& a, const Box& b) {
  const glm::vec2 gap = glm::max(a.lo - b.hi, b.lo - a.hi);
  return std::max(gap.x, gap.y);
}

BoardScript& BoardOf(BoardRun& run) { return run.board(); }
UiScript& ChromeOf(BoardRun& run) { return *dynamic_cast<UiScript*>(run.board().UiScript); }

// On a phone about 411 dp wide, 48 dp are some 126 canvas units.
constexpr float MIN_TOUCH_TARGET = 126;

// The parameter is the name of the scene to load, so every screen height is tried on both boards.
class BoardChromeLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(BoardChromeLayout, OpenFanControlsAreThumbSizedApartAndClearOfTheBoardFromTallToSquatPhones) {
  const char* const controls[] = {"ReferenceButton", "UndoButton", "RedoButton", "ShuffleButton", "SettingsButton"};
  for (const int height : {2520, 2340, 2160, 1920, 1620, 1440}) {  // 9:21 to 3:4
    SCOPED_TRACE("1080x" + std::to_string(height));
    auto prefs = MakeMemoryPreferenceStore();
    // Has to be stored before the run is built, because BoardRun's constructor already loads and
    // starts the scene.
    prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
    BoardRun run(GetParam(), prefs.get());
    // The scene has started by now, so two frames pass for the layout to follow the new size
    // before anything is tapped or measured.
    run.rt().GetDisplay().SetScreenSize(WIDTH, height);
    run.Frames(2);
    UiTaps taps(*run.rt().Scenes().ActiveScene(), WIDTH, height);
    // The start press shows the reference menu.
    taps.Tap("StartButton");
    // Opens the fan; the 30 frames after it, half a second at the fixture's 60 a second, let the
    // buttons reach their places before they are measured.
    taps.Tap("ReferenceButton");
    run.Frames(30);
    const Scene& scene = *run.rt().Scenes().ActiveScene();
    const Box board = BoxOf(scene, "Board Surface");
    std::vector<Box> boxes;
    for (const char* name : controls) {
      const Box box = BoxOf(scene, name);
      EXPECT_GE(box.hi.x - box.lo.x, MIN_TOUCH_TARGET) << name;
      EXPECT_GE(box.hi.y - box.lo.y, MIN_TOUCH_TARGET) << name;
      EXPECT_GE(box.lo.x, 40) << name;
      EXPECT_LE(box.hi.x, CANVAS_REFERENCE_WIDTH - 40) << name;
      // Above the safe area at the bottom: 4 % of the screen's height.
      EXPECT_GE(box.lo.y, 0.04f * static_cast<float>(height)) << name;
      EXPECT_GE(Gap(box, board), 16.0f) << name << " reaches over the board's touch surface";
      // Compares with the boxes gathered so far, so each pair of controls is checked once and none
      // against itself.
      for (const Box& other : boxes) EXPECT_GE(Gap(box, other), 16.0f) << name << " and " << other.name;
      boxes.push_back(box);
    }
    // The band that names the empty space lies clear of the board, so a tap at its centre is on empty space.
    EXPECT_GE(Gap(BoxOf(scene, "HideTrigger"), board), 16.0f);
    EXPECT_GE(Gap(BoxOf(scene, "ShowTrigger"), board), 16.0f);
    // The thumb's button: at the bottom centre.
    const Box reference = boxes.front();
    // The front box is the reference button only because it comes first in `controls`; keep it
    // there.
    EXPECT_NEAR(0.5f * (reference.lo.x + reference.hi.x), CANVAS_REFERENCE_WIDTH / 2, 1);
    EXPECT_LT(reference.hi.y, 0.2f * static_cast<float>(height));
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardChromeLayout, ::testing::Values("EasyScene", "HardScene"));

// Stands in for the real shuffler and notes the order of the calls without moving a piece.
class RecordingShuffler final : public BoardShuffler {
 public:
  void Init(const MoveExecutor&, ShuffleGauge*) override {}
  void StartShuffle() override { calls.push_back("start"); }
  void StopShuffle() override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

struct RegularBoard {
  // Declared before `run`, which keeps a plain pointer to the store, so the store is destroyed
  // after it.
  std::unique_ptr<PreferenceStore> prefs = MakeMemoryPreferenceStore();
  std::unique_ptr<BoardRun> run;
  RegularBoard() {
    prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
    run = std::make_unique<BoardRun>("EasyScene", prefs.get());
  }
  // The settings are static and outlast the board, so they are reset here to keep one test's
  // changes out of the next.
  ~RegularBoard() { GameSettings::ResetForTests(); }
  BoardScript& board() { return BoardOf(*run); }
  UiScript& chrome() { return ChromeOf(*run); }
  UiGroup& group() { return *chrome().CanvasGroup; }
};

TEST(BoardChrome, TheShuffleButtonsPressAndReleaseReachTheShufflerOnlyWhileItIsOut) {
  RegularBoard b;
  RecordingShuffler shuffler;
  b.board().ShuffleScript = &shuffler;
  UiEventTrigger& trigger = *b.chrome().ShuffleEventTrigger;
  // Folded: the press is ignored.
  trigger.Fire(UiEventType::PointerDown, {});
  EXPECT_TRUE(shuffler.calls.empty());
  b.chrome().ReferenceMenuScript->ReferenceClicked();
  // Lets the frame rate raised by the click fall back to the minimum, so the maximum expected
  // below can only come from the shuffle press.
  b.run->rt().RunFor(1);
  ASSERT_EQ(b.run->rt().GetDisplay().TargetFrameRate(), GameSettings::MIN_FRAME_RATE);
  trigger.Fire(UiEventType::PointerDown, {});
  EXPECT_EQ(b.run->rt().GetDisplay().TargetFrameRate(), GameSettings::ACTIVE_MAX_FRAME_RATE);
  trigger.Fire(UiEventType::PointerUp, {});
  EXPECT_EQ(shuffler.calls, (std::vector<std::string>{"start", "stop"}));
  // While the chrome's input is off (a shuffle under way), a press starts nothing.
  b.board().DisableInput();
  trigger.Fire(UiEventType::PointerDown, {});
  EXPECT_EQ(shuffler.calls.size(), 2u);
  // Without a shuffler the commands only refresh the frame rate.
  b.board().ShuffleScript = nullptr;
  b.board().StartShuffle();
  b.board().StopShuffle();
  EXPECT_EQ(shuffler.calls.size(), 2u);
}

TEST(BoardChrome, TheSettingsButtonOpensThePanelAndTheChromeStepsBackUntilItCloses) {
  RegularBoard b;
  b.board().SettingsButton->onClick.Raise();
  // A second and a half, enough for the fade to end; the alpha is compared with its final value.
  b.run->Frames(90);
  EXPECT_NEAR(b.group().alpha, 0, 1e-4);
  EXPECT_FALSE(b.chrome().UiCanvasGroup->interactable);
  EXPECT_FALSE(b.chrome().UiTapEnabled());
  // Tells the board directly that the menu has closed, without going through the panel's own close
  // button.
  b.board().MenuChanged(false);
  b.run->Frames(90);
  EXPECT_NEAR(b.group().alpha, 1, 1e-4);
  EXPECT_TRUE(b.chrome().UiCanvasGroup->interactable);
}

TEST(BoardChrome, InputOffAndOnGateTheChromeAndRefreshTheCommandButtons) {
  RegularBoard b;
  b.board().DisableInput();
  EXPECT_FALSE(b.group().interactable);
  EXPECT_FALSE(b.group().blocksRaycasts);
  // No move has been made, so there is nothing to undo. Setting the button wrongly on shows that
  // EnableInput works its state out afresh; otherwise it would still be true below.
  b.board().UndoButton->interactable = true;  // stale
  b.board().EnableInput();
  EXPECT_TRUE(b.group().interactable);
  EXPECT_TRUE(b.group().blocksRaycasts);
  EXPECT_FALSE(b.board().UndoButton->interactable);
}

TEST(BoardChrome, UndoPlaybackTakesNoTouchesUntilItEndsAndAnEmptyHistoryBlocksNothing) {
  RegularBoard b;
  // An undo with no move to play back has no end that could turn touches on again, so it must not
  // turn them off.
  b.board().Undo();  // nothing to undo
  EXPECT_TRUE(b.group().blocksRaycasts);
  ChainScript& chain = *b.board().Chains.front();
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  // The chain was turned directly, so the board has to be told of the move before it can be
  // undone. The 60 frames let the turn finish.
  b.board().MoveMade(Move{&chain, 1});
  b.run->Frames(60);
  ASSERT_TRUE(b.board().UndoButton->interactable);
  b.board().UndoButton->onClick.Raise();
  // Checked before another frame runs: touches must be off from the click itself, not from the
  // next tick.
  EXPECT_FALSE(b.group().blocksRaycasts);
  EXPECT_TRUE(b.group().interactable);  // the buttons keep their look
  // Two seconds cover the playback, after which the single move has passed from the undo side to
  // the redo side.
  b.run->Frames(120);
  EXPECT_TRUE(b.group().blocksRaycasts);
  EXPECT_FALSE(b.board().UndoButton->interactable);
  EXPECT_TRUE(b.board().RedoButton->interactable);
}

TEST(BoardChrome, TheReferenceMenuObjectIsReachableFromTheBoardAndItsPressesRefreshTheFrameRate) {
  RegularBoard b;
  ASSERT_NE(b.board().ReferenceMenu, nullptr);
  auto* menu = b.board().ReferenceMenu->GetComponent<ReferenceMenuScript>();
  ASSERT_NE(menu, nullptr);
  // The board must be idle at the minimum rate first, or the rise after the press would prove
  // nothing.
  b.run->rt().RunFor(1);
  ASSERT_EQ(b.run->rt().GetDisplay().TargetFrameRate(), GameSettings::MIN_FRAME_RATE);
  menu->ReferenceButton->onClick.Raise();
  EXPECT_EQ(b.run->rt().GetDisplay().TargetFrameRate(), GameSettings::ACTIVE_MAX_FRAME_RATE);
  // The raised rate is temporary: a call that lowers it must already be pending, looked up here by
  // its name.
  EXPECT_TRUE(b.board().Owner().IsInvoking("LowerFrameRate"));
}

}  // namespace
}  // namespace zorvane::testing
