// The board's handlers for the flows that drive it from outside: the end of
// the tutorial, the tutorial's fading of the board, and a shuffle's start,
// last step and completion.
#include <gtest/gtest.h>

#include <memory>

#include "board/move_executor.h"
#include "platform/core/ui.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

TEST(BoardFlow, TheTutorialsEndIsStoredAndPlayGoesRegular) {
  auto prefs = MakeMemoryPreferenceStore();
  BoardRun run("EasyScene", prefs.get());
  ASSERT_EQ(run.board().GetState(), BoardScript::State::Tutorial);
  run.board().TutorialFinished();
  EXPECT_EQ(run.board().GetState(), BoardScript::State::Regular);
  EXPECT_EQ(prefs->GetInt(BoardScript::TUTORIAL_KEY, 0), 1);
}

TEST(BoardFlow, FadingDimsEveryPieceAndClearingItBringsTheColoursBack) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
  BoardRun run("HardScene", prefs.get());
  run.Frames(180);  // the opening eases land
  std::vector<Color> shown;
  for (SlotScript* slot : run.board().Slots) shown.push_back(slot->Tetra->ShownColor());
  run.board().ToggleFade(true);
  run.Frames(120);
  for (size_t i = 0; i < shown.size(); ++i) {
    const Color now = run.board().Slots[i]->Tetra->ShownColor();
    // The faded colour keeps the hue at half the brightness.
    EXPECT_LT(now.r + now.g + now.b, shown[i].r + shown[i].g + shown[i].b) << "slot " << i;
  }
  run.board().ToggleFade(false);
  run.Frames(180);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(run.board().Slots[i]->Tetra->ShownColor(), shown[i]);
}

TEST(BoardFlow, AShuffleTakesTheCommandsAwayClearsTheHistoryAndSavesWhenComplete) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
  BoardRun run("EasyScene", prefs.get());
  BoardScript& board = run.board();
  // A move to forget: the history holds it and undo is on offer.
  ChainScript& chain = *board.Chains.front();
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  board.MoveMade(Move{&chain, 1});
  run.Frames(60);
  ASSERT_TRUE(board.UndoButton->interactable);

  board.ShuffleStarted();
  EXPECT_FALSE(board.GetUndoManager()->CanUndo());
  const UiGroupState chrome = EffectiveGroup(board.UndoButton->Owner());
  EXPECT_FALSE(chrome.interactable);
  EXPECT_FALSE(chrome.blocksRaycasts);

  board.ShuffleFinished();
  EXPECT_TRUE(EffectiveGroup(board.UndoButton->Owner()).blocksRaycasts);
  EXPECT_FALSE(board.UndoButton->interactable);  // nothing left to undo

  prefs->DeleteKey(board.SaveKey());
  board.ShuffleCompleted();
  EXPECT_EQ(prefs->GetString(board.SaveKey()), board.ArrangementText());
}

}  // namespace
}  // namespace zorvane::testing
