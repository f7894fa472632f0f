// Keyboard play on a real board: the ring's first row and its place while a
// finger is on the board, the keys refused wherever a touch would be (the
// start cover, the chrome's input off, the history playing back, the
// settings panel, a finger already on the board) and taken again once that
// ends, and the tutorial, which takes only its lesson's step from the keys
// as from a drag.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "board/board_script.h"
#include "board/chain_script.h"
#include "board/tutorial_manager.h"
#include "features/menu_script.h"
#include "features/shuffle_script.h"
#include "input/key_play_script.h"
#include "platform/core/prefs.h"
#include "platform/core/renderers.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "tests/board/board_fixture.h"
#include "tests/support/ui_taps.h"

namespace zorvane {
namespace {

class KeyBoard {
 public:
  explicit KeyBoard(bool tutorialDone, const char* sceneName = "EasyScene") : prefs_(MakeMemoryPreferenceStore()) {
    if (tutorialDone) prefs_->SetInt("v1.0-tutorial", 1);
    run_ = std::make_unique<testing::BoardRun>(sceneName, prefs_.get());
    Scene& scene = *run_->rt().Scenes().ActiveScene();
    keys_ = scene.Find("Keys")->GetComponent<KeyPlayScript>();
    // Laid out as the frame shell lays a scene out before its first input.
    const Display& display = run_->rt().GetDisplay();
    UiEventSystem().LayoutCanvases(scene, display.Width(), display.Height());
  }
  BoardScript& board() { return run_->board(); }
  KeyPlayScript& keys() { return *keys_; }
  void Down(const std::string& name) { run_->rt().Keys().Deliver({name, true}); }
  void Up(const std::string& name) { run_->rt().Keys().Deliver({name, false}); }
  void Press(const std::string& name) {
    Down(name);
    Up(name);
  }
  void Seconds(double s) { run_->Frames(static_cast<int>(s * 60 + 0.5)); }
  std::string Arrangement() const { return run_->board().ArrangementText(); }
  size_t UndoCount() { return board().GetUndoManager()->UndoMoves.size(); }
  size_t RedoCount() { return board().GetUndoManager()->RedoMoves.size(); }
  bool RingShown() { return keys().Ring && keys().Ring->Owner().ActiveSelf(); }
  ShuffleScript& shuffle() { return *dynamic_cast<ShuffleScript*>(board().ShuffleScript); }

 private:
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<testing::BoardRun> run_;
  KeyPlayScript* keys_ = nullptr;
};

TEST(KeyPlay, TheRingStartsWithPlayOnTheLongestRowAndStepsAsideForAFinger) {
  KeyBoard b(true);
  EXPECT_FALSE(b.RingShown());
  EXPECT_FALSE(b.keys().HighlightShown());
  // The arrows move nothing before the ring shows.
  b.Press("Up");
  b.Press("Return");
  b.Seconds(0.1);
  ASSERT_TRUE(b.keys().HighlightShown());
  ChainScript* first = b.keys().Highlighted();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ChainType, ChainType::LeftRight);
  for (const ChainScript* chain : b.board().Chains) {
    if (chain->ChainType == ChainType::LeftRight) {
      EXPECT_LE(chain->Slots.size(), first->Slots.size());
    }
  }
  EXPECT_TRUE(b.RingShown());
  // The ring lies on its row's hint.
  EXPECT_EQ(b.keys().Ring->Owner().Parent(), &first->ChainRenderer->Owner());

  // A finger on the board puts the ring aside; it stays aside after the touch, for a player who plays by
  // touch, and comes back with the next key of the board's.
  b.board().SelectCallback(true);
  EXPECT_FALSE(b.RingShown());
  b.Press("Left");
  EXPECT_FALSE(b.RingShown());
  b.board().SelectCallback(false);
  EXPECT_FALSE(b.RingShown());
  b.Press("Q");
  EXPECT_FALSE(b.RingShown());
  b.Press("Left");
  EXPECT_TRUE(b.RingShown());
  EXPECT_EQ(b.keys().Highlighted(), first);
}

TEST(KeyPlay, AfterATappedStartTheRingWaitsForTheFirstKey) {
  KeyBoard b(true);
  Scene& scene = *b.board().Owner().GetScene().GetRuntime().Scenes().ActiveScene();
  const Display& display = scene.GetRuntime().GetDisplay();
  testing::UiTaps(scene, display.Width(), display.Height()).Tap("StartButton");
  b.Seconds(0.1);
  ASSERT_TRUE(b.keys().HighlightShown());
  EXPECT_FALSE(b.RingShown());
  // The first key brings it back, and the step key turns the row it rings at once.
  const std::string solved = b.Arrangement();
  b.Press(".");
  EXPECT_TRUE(b.RingShown());
  EXPECT_NE(b.Arrangement(), solved);
  EXPECT_EQ(b.keys().Highlighted()->ChainType, ChainType::LeftRight);

  b.Press("Tab");
  EXPECT_EQ(b.keys().Highlighted()->ChainType, ChainType::TopLeftBotRight);
  EXPECT_EQ(b.keys().Ring->Owner().Parent(), &b.keys().Highlighted()->ChainRenderer->Owner());
  b.Down("Left Shift");
  b.Press("Tab");
  b.Up("Left Shift");
  EXPECT_EQ(b.keys().Highlighted()->ChainType, ChainType::LeftRight);
}

struct Refusal {
  const char* name;
  std::function<void(KeyBoard&)> impose;
  std::function<void(KeyBoard&)> lift;
};

TEST(KeyPlay, KeysAreRefusedWhereATouchWouldBeAndTakenOnceThatEnds) {
  const Refusal cases[] = {
      {"the chrome's input is off", [](KeyBoard& b) { b.board().DisableInput(); },
       [](KeyBoard& b) { b.board().EnableInput(); }},
      {"the history is playing back", [](KeyBoard& b) { b.Press("Z"); }, [](KeyBoard& b) { b.Seconds(1); }},
      {"the settings panel is open", [](KeyBoard& b) { b.board().ShowSettings(); b.Seconds(1); },
       [](KeyBoard& b) { b.board().MenuScript->Hide(); b.Seconds(1); }},
      {"a finger is on the board", [](KeyBoard& b) { b.board().SelectCallback(true); },
       [](KeyBoard& b) { b.board().SelectCallback(false); }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    KeyBoard b(true);
    b.Press("Space");
    b.Seconds(0.5);
    // Two steps and an undo: both histories hold a move.
    b.Press(".");
    b.Seconds(0.5);
    b.Press(".");
    b.Seconds(0.5);
    b.Press("Z");
    b.Seconds(1);
    ASSERT_EQ(b.UndoCount(), 1u);
    ASSERT_EQ(b.RedoCount(), 1u);

    c.impose(b);
    const std::string arrangement = b.Arrangement();
    const size_t undo = b.UndoCount(), redo = b.RedoCount();
    EXPECT_FALSE(b.keys().PlayOpen());
    for (const char* key : {".", ",", "A", "D", "Z", "Y"}) {
      b.Press(key);
      EXPECT_EQ(b.Arrangement(), arrangement) << key;
      EXPECT_EQ(b.UndoCount(), undo) << key;
      EXPECT_EQ(b.RedoCount(), redo) << key;
    }
    b.Down("S");
    EXPECT_FALSE(b.keys().ShuffleHeld());
    b.Up("S");

    c.lift(b);
    EXPECT_TRUE(b.keys().PlayOpen());
    const std::string before = b.Arrangement();
    const size_t undoBefore = b.UndoCount();
    b.Press(",");
    EXPECT_NE(b.Arrangement(), before);
    EXPECT_EQ(b.UndoCount(), undoBefore + 1);
    EXPECT_EQ(b.RedoCount(), 0u);
    b.Seconds(0.5);
    b.Down("S");
    EXPECT_TRUE(b.keys().ShuffleHeld());
    // While S charges the shuffle nothing else is played, as with a finger on the button.
    const std::string charging = b.Arrangement();
    for (const char* key : {".", "Z", "Y"}) b.Press(key);
    EXPECT_EQ(b.Arrangement(), charging);
    EXPECT_EQ(b.UndoCount(), undoBefore + 1);
    b.Up("S");
    EXPECT_FALSE(b.keys().ShuffleHeld());
  }
}

TEST(KeyPlay, NothingButTheStartKeyActsUnderTheStartCover) {
  KeyBoard b(true);
  const std::string solved = b.Arrangement();
  for (const char* key : {".", ",", "Z", "Y", "Tab", "Up"}) b.Press(key);
  b.Down("S");
  EXPECT_FALSE(b.keys().ShuffleHeld());
  b.Up("S");
  EXPECT_EQ(b.Arrangement(), solved);
  EXPECT_EQ(b.UndoCount(), 0u);
  EXPECT_FALSE(b.keys().PlayOpen());
  b.Press("Space");
  b.Seconds(0.1);
  EXPECT_TRUE(b.keys().PlayOpen());
  // Once the cover has gone the start keys press nothing more.
  EXPECT_FALSE(b.keys().StartPressable());
  b.Press(".");
  EXPECT_NE(b.Arrangement(), solved);
}

TEST(KeyPlay, TheTutorialTakesOnlyItsLessonsStepFromTheKeys) {
  KeyBoard b(false);
  b.Press("Space");
  const TutorialManager* tutorial = b.board().GetTutorialManager();
  ASSERT_NE(tutorial, nullptr);
  // Until the first lesson's row has turned and waits for the player's step back.
  for (int i = 0; i < 600 && !(tutorial->LessonChain() && tutorial->LessonChain()->DirectionBlock()); ++i)
    b.Seconds(1.0 / 60);
  ChainScript* lesson = tutorial->LessonChain();
  ASSERT_NE(lesson, nullptr);
  ASSERT_TRUE(lesson->DirectionBlock());
  ASSERT_EQ(tutorial->GetStage(), TutorialManager::Stage::Step1);

  // The ring went to the lesson's row as the game turned it; a step of any other row is refused.
  EXPECT_EQ(b.keys().Highlighted(), lesson);
  const std::string start = b.Arrangement();
  b.Press("Up");
  const bool wentUp = b.keys().Highlighted() != lesson;
  if (!wentUp) b.Press("Down");
  ASSERT_NE(b.keys().Highlighted(), lesson);
  b.Press(".");
  b.Press(",");
  EXPECT_EQ(b.Arrangement(), start);
  b.Press(wentUp ? "Down" : "Up");
  ASSERT_EQ(b.keys().Highlighted(), lesson);
  // S is not the lesson either.
  b.Down("S");
  EXPECT_FALSE(b.keys().ShuffleHeld());
  b.Up("S");
  // The way the game turned it is refused, the way back is the lesson's step.
  const bool gameTurnedClockwise = *lesson->DirectionBlock() == ChainDirection::Clockwise;
  b.Press(gameTurnedClockwise ? "." : ",");
  EXPECT_EQ(b.Arrangement(), start);
  EXPECT_EQ(tutorial->GetStage(), TutorialManager::Stage::Step1);
  b.Press(gameTurnedClockwise ? "," : ".");
  EXPECT_NE(b.Arrangement(), start);
  EXPECT_EQ(tutorial->GetStage(), TutorialManager::Stage::Step2);
  // The tutorial keeps no history.
  EXPECT_EQ(b.UndoCount(), 0u);
  // The next lesson's row: the ring follows it once the game has turned it.
  for (int i = 0; i < 600 && !(tutorial->LessonChain() && tutorial->LessonChain()->DirectionBlock()); ++i)
    b.Seconds(1.0 / 60);
  ASSERT_NE(tutorial->LessonChain(), lesson);
  EXPECT_EQ(b.keys().Highlighted(), tutorial->LessonChain());
}

}  // namespace
}  // namespace zorvane
