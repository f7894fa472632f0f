// The effects in the board scenes: wired as laid out, and played by the
// board where it becomes solved.
#include <gtest/gtest.h>

#include "platform/core/renderers.h"
#include "platform/core/ui.h"
#include "presentation/bloom_script.h"
#include "presentation/board_grow_script.h"
#include "presentation/board_shake_script.h"
#include "presentation/scan_line_script.h"
#include "presentation/scan_script.h"
#include "presentation/solve_effect_script.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

// The parameter is the name of a board scene, so each test runs on both boards. The helpers look
// the effects up in the running scene each time rather than keeping pointers.
class BoardEffects : public ::testing::TestWithParam<const char*> {
 protected:
  static SolveEffectScript& Pulse(BoardRun& run) {
    // The board holds this effect through a more general type, hence the cast. The result is not
    // checked here; the wiring test asserts it before calling this.
    return *dynamic_cast<SolveEffectScript*>(run.board().SolveEffectScript);
  }
  static BloomScript& Bloom(BoardRun& run) {
    return *run.rt().Scenes().ActiveScene()->Find("Post-process Volume")->GetComponent<BloomScript>();
  }
  static ScanScript& Scan(BoardRun& run) {
    return *run.rt().Scenes().ActiveScene()->Find("Scan Effect")->GetComponent<ScanScript>();
  }
  // Steps chains until one leaves the board unsolved (a row of one colour does not).
  static ChainScript& Unsolve(BoardRun& run) {
    for (ChainScript* chain : run.board().Chains) {
      // Steps are not taken back, so chains tried earlier stay moved. That does no harm, since
      // each of them left the board solved, and the chain returned is the one whose step broke it.
      chain->FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
      run.Frames(1);
      if (!run.board().IsSolved()) return *chain;
    }
    // Records a failure without leaving the function, which still has to return a reference to
    // something.
    ADD_FAILURE() << "no chain step unsolves the board";
    return *run.board().Chains.front();
  }
  // Whether the last frame began a full solve effect: a pulse and a new flash.
  static bool FullEffectNow(BoardRun& run, int pulsesBefore) {
    // The times are compared exactly, so this holds only if it is asked before another frame runs.
    // The pulse count must have grown by exactly one, so a doubled effect fails as well.
    return static_cast<int>(Pulse(run).Animations().size()) == pulsesBefore + 1 &&
           Bloom(run).StartTime() == run.rt().Now();
  }
};

TEST_P(BoardEffects, TheSceneWiresEveryEffect) {
  BoardRun run(GetParam());
  BoardScript& board = run.board();
  ASSERT_NE(dynamic_cast<SolveEffectScript*>(board.SolveEffectScript), nullptr);
  SolveEffectScript& pulse = Pulse(run);
  ASSERT_GE(pulse.Effects.size(), 3u);
  for (const SolveEffect& e : pulse.Effects) {
    ASSERT_NE(e.SpriteRenderer, nullptr);
    EXPECT_EQ(e.SpriteRenderer->Sprite(), "solve-pulse");
    // The object that is scaled or moved must be the one that carries the sprite, or the pulse
    // would animate something unseen.
    EXPECT_EQ(&e.SpriteRenderer->Owner(), e.Transform);
    EXPECT_EQ(e.SpriteRenderer->color.a, 0.0f);  // unseen until a play
  }
  EXPECT_EQ(pulse.BloomScript, &Bloom(run));
  EXPECT_EQ(pulse.AudioScript, board.AudioScript);
  EXPECT_NE(Bloom(run).Volume, nullptr);

  auto* shake = dynamic_cast<BoardShakeScript*>(board.BoardShakeScript);
  auto* grow = dynamic_cast<BoardGrowScript*>(board.BoardGrowScript);
  ASSERT_NE(shake, nullptr);
  ASSERT_NE(grow, nullptr);
  EXPECT_EQ(shake->Transform, &board.Owner());
  EXPECT_EQ(grow->Transform, &board.Owner());

  ScanScript& scan = Scan(run);
  ASSERT_NE(scan.MainScanLine, nullptr);
  ASSERT_NE(scan.RefScanLine, nullptr);
  ASSERT_NE(scan.FakeReference, nullptr);
  EXPECT_FALSE(scan.FakeReference->ActiveInHierarchy());
  EXPECT_EQ(scan.AudioScript, board.AudioScript);
  EXPECT_GT(scan.MainScanLine->StartHeight(), 0);
  EXPECT_NE(scan.RefScanLine->FillImage, nullptr);
}

TEST_P(BoardEffects, TheBoardOpensWithAFlashThatSettlesOnTheRestingGlow) {
  BoardRun run(GetParam());
  const PostProcessVolume& volume = *Bloom(run).Volume;
  EXPECT_GT(volume.GetBloom()->intensity, 20.0f);
  run.Frames(90);
  // An exact comparison: the flash has to land on the resting value, not merely come near it.
  EXPECT_EQ(volume.GetBloom()->intensity, BloomScript::MIN_BLOOM_VALUE);
}

TEST_P(BoardEffects, AReleaseOnTheSolvedBoardPlaysTheFullEffectAndOneOffItNothing) {
  BoardRun run(GetParam());  // a first run shows the board solved
  ASSERT_TRUE(run.board().IsSolved());
  // The effect plays inside this call, with no frame in between, so the flash's start time still
  // equals the current time on the next line.
  run.board().DragFinishedCallback();
  EXPECT_TRUE(FullEffectNow(run, 0));
  EXPECT_EQ(Pulse(run).NextEffect(), 1);

  run.Frames(30);
  Unsolve(run);
  ASSERT_FALSE(run.board().IsSolved());
  run.board().DragFinishedCallback();
  // NextEffect moves on by one at each play, so an unchanged 1 shows that the release off the
  // solution played nothing.
  EXPECT_EQ(Pulse(run).NextEffect(), 1);
}

TEST_P(BoardEffects, TheSolveCommandAndAnUndoBackToSolvedPlayTheFullEffect) {
  auto prefs = MakeMemoryPreferenceStore();
  // The preference is written before the run is built, so the board finds it when it starts. The
  // store is declared first and so outlives the run, which holds only a raw pointer to it.
  prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
  BoardRun run(GetParam(), prefs.get());
  BoardScript& board = run.board();
  ChainScript& chain = Unsolve(run);
  // Unsolve turns the chain directly, so the move has to be reported to the board here for Undo to
  // have something to take back.
  board.MoveMade({&chain, 1});
  run.Frames(30);
  ASSERT_FALSE(board.IsSolved());
  board.Undo();
  // The undo takes some frames to play out. The loop ends on the frame where the effect plays, or
  // after 300 frames so that a failure cannot hang the test.
  int frames = 0;
  while (Pulse(run).NextEffect() == 0 && frames++ < 300) run.Frames(1);
  ASSERT_TRUE(board.IsSolved());
  EXPECT_EQ(Pulse(run).NextEffect(), 1);
  // Equal because the loop stopped on the very frame that began the flash.
  EXPECT_EQ(Bloom(run).StartTime(), run.rt().Now());

  run.Frames(30);
  // The board is already solved, yet the command plays the effect again, and does so within the
  // call: NextEffect goes from 1 to 2 with no frame run.
  board.Solve();
  EXPECT_EQ(Pulse(run).NextEffect(), 2);
  EXPECT_EQ(Bloom(run).StartTime(), run.rt().Now());
}

TEST_P(BoardEffects, TheScanSweepsDownTheBoardAndAcrossTheReferenceImage) {
  BoardRun run(GetParam());
  ScanScript& scan = Scan(run);
  const SceneObject& mainLine = scan.MainScanLine->ScanLineTransform->Owner();
  const glm::vec3 top = scan.MainScanLine->LineStartTransform->Position();
  const glm::vec3 bottom = scan.MainScanLine->LineEndTransform->Position();
  // From the top of the board's touch surface to its bottom.
  const UiRect& surface = *run.rt().Scenes().ActiveScene()->Find("Board Surface")->GetComponent<UiRect>();
  glm::vec3 corners[4];
  surface.WorldCorners(corners);
  // Corner 1 is an upper corner of the surface and corner 0 a lower one, which ties the sweep to
  // the area the player touches.
  EXPECT_NEAR(top.y, corners[1].y, 1e-2f);
  EXPECT_NEAR(bottom.y, corners[0].y, 1e-2f);

  // The first step of the animation runs as it is started, so the image is shown and the line is
  // at the top before any frame passes.
  run.board().Owner().StartSequence(scan.Animation());
  EXPECT_TRUE(scan.FakeReference->ActiveInHierarchy());
  EXPECT_NEAR(mainLine.Position().y, top.y, 1e-2f);
  // After 90 frames the line need only be somewhere strictly between its ends, so the test does
  // not fix the shape of its motion. The next 100 frames carry it to the bottom.
  run.Frames(90);
  const float halfway = mainLine.Position().y;
  EXPECT_LT(halfway, top.y);
  EXPECT_GT(halfway, bottom.y);
  run.Frames(100);
  EXPECT_NEAR(mainLine.Position().y, bottom.y, 1e-2f);
  EXPECT_EQ(scan.RefScanLine->FillImage->fillAmount, 1.0f);
  EXPECT_TRUE(scan.FakeReference->ActiveInHierarchy());
  // The end of the sweep leaves the image showing. Hiding it is a separate call that whoever runs
  // the scan has to make.
  scan.HideFakeReference();
  EXPECT_FALSE(scan.FakeReference->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(BothBoards, BoardEffects, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane::testing
