// What the board tells the solve timer, with a stand-in for the timer: the
// start of regular play and the tutorial's end with the puzzle's key, every
// step and move of regular play, shuffles outside the tutorial, and a tick a
// frame; in the tutorial no step, move or shuffle reaches it.
#include "board/board_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

class TimerStandIn final : public BoardTimer {
 public:
  void InitRegular(const std::string& key) override { calls.push_back("InitRegular " + key); }
  void InitPostTutorial(const std::string& key) override { calls.push_back("InitPostTutorial " + key); }
  void ExplicitLateUpdate() override { ++ticks; }
  void Reset() override { calls.push_back("Reset"); }
  void Ready() override { calls.push_back("Ready"); }
  void StepMade() override { calls.push_back("StepMade"); }
  void MoveMade(bool isSolved) override { calls.push_back(isSolved ? "MoveMade solved" : "MoveMade unsolved"); }

  std::vector<std::string> calls;
  int ticks = 0;
};

using Calls = std::vector<std::string>;

TEST(BoardTimer, RegularPlayReachesTheTimer) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
  BoardRun run("EasyScene", prefs.get());
  BoardScript& board = run.board();
  ASSERT_NE(board.TimerScript, nullptr);
  TimerStandIn timer;
  board.TimerScript = &timer;
  run.Frames(3);
  EXPECT_EQ(timer.ticks, 3);
  board.StartClicked();
  // Two pieces of different colours trade places, as a step would leave them.
  SlotScript* first = board.Slots.front();
  SlotScript* other = board.Slots.back();
  ASSERT_NE(first->Tetra->ElementColor, other->Tetra->ElementColor);
  std::swap(first->Tetra->ElementColor, other->Tetra->ElementColor);
  ASSERT_FALSE(board.IsSolved());
  board.StepMade();
  board.MoveMade({board.Chains[0], 1});
  board.ShuffleStarted();
  board.ShuffleFinished();
  board.ShuffleCompleted();
  EXPECT_EQ(timer.calls, (Calls{"InitRegular Easy", "StepMade", "MoveMade unsolved", "Reset", "Ready"}));
  // The move that puts them back solves the board.
  timer.calls.clear();
  std::swap(first->Tetra->ElementColor, other->Tetra->ElementColor);
  board.MoveMade({board.Chains[0], -1});
  EXPECT_EQ(timer.calls, (Calls{"MoveMade solved"}));
}

TEST(BoardTimer, TheTutorialKeepsTheTimerOutUntilItEnds) {
  auto prefs = MakeMemoryPreferenceStore();
  BoardRun run("HardScene", prefs.get());
  BoardScript& board = run.board();
  ASSERT_EQ(board.GetState(), BoardScript::State::Tutorial);
  TimerStandIn timer;
  board.TimerScript = &timer;
  board.StepMade();
  board.ShuffleStarted();
  board.ShuffleCompleted();
  run.Frames(2);
  EXPECT_TRUE(timer.calls.empty());
  EXPECT_EQ(timer.ticks, 2);
  board.TutorialFinished();
  board.StepMade();
  EXPECT_EQ(timer.calls, (Calls{"InitPostTutorial Hard", "StepMade"}));
}

}  // namespace
}  // namespace zorvane::testing
