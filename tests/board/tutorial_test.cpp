// The tutorial as the board runs it: every chain blocked from the opening
// on, only the lesson chain's step back ending a lesson, shuffles that do
// not come from the open menu ignored, and a scene that lacks the
// tutorial's parts starting regular play instead.
#include <gtest/gtest.h>

#include "board/board_script.h"
#include "board/tutorial_manager.h"
#include "features/shuffle_script.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

using Stage = TutorialManager::Stage;

// The press, the scan and the first lesson's game step: about 5.2 s.
constexpr int FRAMES_TO_FIRST_LESSON = 60 * 6;

const TutorialManager& Tutorial(BoardRun& run) {
  const TutorialManager* tutorial = run.board().GetTutorialManager();
  EXPECT_NE(tutorial, nullptr);
  return *tutorial;
}

TEST(Tutorial, FromTheOpeningEveryChainIsBlockedAndInALessonOnlyItsChainTakesOneWay) {
  BoardRun run("HardScene");
  BoardScript& board = run.board();
  EXPECT_EQ(Tutorial(run).GetStage(), Stage::NotStarted);
  board.StartClicked();
  EXPECT_EQ(Tutorial(run).GetStage(), Stage::Opening);
  for (const ChainScript* chain : board.Chains) EXPECT_TRUE(chain->IsInputBlocked()) << chain->Id;
  run.Frames(FRAMES_TO_FIRST_LESSON);
  ASSERT_EQ(Tutorial(run).GetStage(), Stage::Step1);
  ASSERT_TRUE(Tutorial(run).AwaitingMove());
  for (const ChainScript* chain : board.Chains) {
    if (chain == board.LrChain) {
      EXPECT_FALSE(chain->IsInputBlocked());
      EXPECT_EQ(chain->DirectionBlock(), ChainDirection::Clockwise) << "the game's step was clockwise";
    } else {
      EXPECT_TRUE(chain->IsInputBlocked()) << chain->Id;
    }
  }
}

TEST(Tutorial, OnlyTheLessonChainsMoveEndsALessonAndOnlyWhileTheLessonWaitsForIt) {
  BoardRun run("EasyScene");
  BoardScript& board = run.board();
  board.StartClicked();
  // During the opening no move counts.
  board.MoveMade({board.LrChain, -1});
  EXPECT_EQ(Tutorial(run).GetStage(), Stage::Opening);
  run.Frames(FRAMES_TO_FIRST_LESSON);
  ASSERT_TRUE(Tutorial(run).AwaitingMove());
  // Another chain's move, were one reported, neither skips the lesson nor starts the next.
  board.MoveMade({board.TlbrChain, 1});
  board.MoveMade({board.Chains.front(), 1});
  EXPECT_EQ(Tutorial(run).GetStage(), Stage::Step1);
  EXPECT_TRUE(Tutorial(run).AwaitingMove());
  board.MoveMade({board.LrChain, -1});
  EXPECT_EQ(Tutorial(run).GetStage(), Stage::Step2);
  EXPECT_EQ(Tutorial(run).LessonChain(), board.TlbrChain);
  // A second report of the same move starts no second lesson: the next one is still being set up.
  board.MoveMade({board.LrChain, -1});
  EXPECT_EQ(Tutorial(run).GetStage(), Stage::Step2);
  EXPECT_FALSE(Tutorial(run).AwaitingMove());
  EXPECT_EQ(board.GetState(), BoardScript::State::Tutorial);
  EXPECT_EQ(board.GetUndoManager()->UndoMoves.size(), 0u) << "the tutorial records nothing to undo";
}

TEST(Tutorial, AShuffleThatDoesNotComeFromTheOpenMenuLeavesTheTutorialWhereItWas) {
  BoardRun run("EasyScene");
  BoardScript& board = run.board();
  board.StartClicked();
  run.Frames(FRAMES_TO_FIRST_LESSON);
  ASSERT_EQ(Tutorial(run).GetStage(), Stage::Step1);
  // Held long enough to shuffle, then let go; the shuffle runs its moves out.
  board.StartShuffle();
  run.Frames(90);
  board.StopShuffle();
  run.Frames(60 * 8);
  const auto* shuffler = dynamic_cast<const ShuffleScript*>(board.ShuffleScript);
  ASSERT_NE(shuffler, nullptr);
  ASSERT_GT(shuffler->MovesMade(), 0) << "no shuffle ran";
  EXPECT_EQ(shuffler->GetPhase(), ShuffleScript::Phase::Idle);
  EXPECT_EQ(Tutorial(run).GetStage(), Stage::Step1);
  EXPECT_EQ(board.GetState(), BoardScript::State::Tutorial);
  EXPECT_FALSE(run.prefs().HasKey(BoardScript::TUTORIAL_KEY));
}

TEST(Tutorial, ASceneWithoutTheHandStartsRegularPlayAtTheStartPress) {
  GameSettings::ResetForTests();
  HeadlessPlatform platform{HeadlessOptions{}};
  Runtime& rt = platform.GetRuntime();
  rt.Scenes().Register("NoHand", [](Scene& s) { BuildBoardScene(s, EasyBoardSettings()).TrailScript = nullptr; });
  rt.Scenes().LoadScene("NoHand");
  rt.RunFrame();
  rt.RunFrame();
  BoardScript& board = *rt.Scenes().ActiveScene()->Find("Board")->GetComponent<BoardScript>();
  EXPECT_EQ(board.GetTutorialManager(), nullptr);
  EXPECT_EQ(board.GetState(), BoardScript::State::Tutorial);
  board.StartClicked();
  EXPECT_EQ(board.GetState(), BoardScript::State::Regular);
  EXPECT_TRUE(platform.Prefs().HasKey(BoardScript::TUTORIAL_KEY));
  EXPECT_TRUE(rt.Scenes().ActiveScene()->Find("ReferenceMenu")->ActiveSelf());
}

}  // namespace
}  // namespace zorvane::testing
