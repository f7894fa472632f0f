// The undo history: capacity, the redo list, playback of undo and redo, and undo through the board.
#include "board/undo_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/board/board_fixture.h"

namespace zorvane {
// Internal linkage, so that gtest finds it by the argument's namespace without
// clashing with another test file's own.
[[maybe_unused]] static void PrintTo(const Move& m, std::ostream* os) {
  *os << "Move(chain " << m.Chain << ", " << m.Count << ")";
}
}  // namespace zorvane

namespace zorvane::testing {
namespace {

std::vector<Move> Listed(const std::list<Move>& moves) { return {moves.begin(), moves.end()}; }

// A ring with an executor and a history over it; the playback's steps and
// its end are written down by frame.
class History {
 public:
  History() : ring(7), executor(ring.rt()), undo(executor, nullptr) {
    ring.chain().OnStepMade.Subscribe([this] {
      stepFrames.push_back(ring.rt().FrameCount());
      stepTimes.push_back(ring.rt().Now());
    });
    undo.OnAnimationFinished.Subscribe([this] { finishedFrames.push_back(ring.rt().FrameCount()); });
  }

  Move Of(int count) { return {&ring.chain(), count}; }
  std::vector<TetraScript*> Pieces() const {
    std::vector<TetraScript*> out;
    for (const SlotScript* s : ring.slots()) out.push_back(s->Tetra);
    return out;
  }
  // Starts the playback and runs frames until it has finished.
  void Play(Sequence playback) {
    const size_t before = finishedFrames.size();
    ring.chain().Owner().StartSequence(std::move(playback));
    for (int i = 0; i < 600 && finishedFrames.size() == before; ++i) ring.Tick();
    ASSERT_EQ(finishedFrames.size(), before + 1) << "the playback never finished";
  }

  Ring ring;
  MoveExecutor executor;
  UndoManager undo;
  std::vector<uint64_t> stepFrames;
  std::vector<double> stepTimes;
  std::vector<uint64_t> finishedFrames;
};

// ---- the lists -----------------------------------------------------------------

TEST(UndoManager, AtCapacityTheOldestMoveIsForgotten) {
  History h;
  for (int i = 1; i <= static_cast<int>(UndoManager::MAX_CAPACITY) + 1; ++i) h.undo.RegisterMove(h.Of(i));
  EXPECT_EQ(h.undo.UndoMoves.size(), UndoManager::MAX_CAPACITY);
  EXPECT_EQ(h.undo.UndoMoves.front().Count, 2);
  EXPECT_EQ(h.undo.UndoMoves.back().Count, static_cast<int>(UndoManager::MAX_CAPACITY) + 1);
}

TEST(UndoManager, RegisteringAfterAnUndoEmptiesTheRedoList) {
  History h;
  h.undo.RegisterMove(h.Of(2));
  h.undo.RegisterMove(h.Of(-1));
  // Undo changes the lists at once; the playback need not run for that.
  Sequence dropped = h.undo.Undo();
  EXPECT_EQ(Listed(h.undo.RedoMoves), std::vector<Move>{h.Of(1)});
  EXPECT_TRUE(h.undo.CanRedo());

  h.undo.RegisterMove(h.Of(3));
  EXPECT_FALSE(h.undo.CanRedo());
  EXPECT_EQ(Listed(h.undo.UndoMoves), (std::vector<Move>{h.Of(2), h.Of(3)}));
}

TEST(UndoManager, ResetEmptiesBothLists) {
  History h;
  h.undo.RegisterMove(h.Of(2));
  h.undo.RegisterMove(h.Of(1));
  Sequence dropped = h.undo.Undo();
  ASSERT_TRUE(h.undo.CanUndo());
  ASSERT_TRUE(h.undo.CanRedo());
  h.undo.Reset();
  EXPECT_FALSE(h.undo.CanUndo());
  EXPECT_FALSE(h.undo.CanRedo());
}

TEST(UndoManager, SwapMoveCarriesTheNewestMoveReversed) {
  std::list<Move> from{{nullptr, 2}, {nullptr, -5}};
  std::list<Move> to{{nullptr, 7}};
  EXPECT_EQ(UndoManager::SwapMove(from, to).Count, 5);
  EXPECT_EQ(Listed(from), (std::vector<Move>{{nullptr, 2}}));
  EXPECT_EQ(Listed(to), (std::vector<Move>{{nullptr, 7}, {nullptr, 5}}));
}

// ---- playback -------------------------------------------------------------------

TEST(UndoManager, UndoPlaysTheReverseStepByStepAndThenFinishes) {
  History h;
  h.undo.RegisterMove(h.Of(3));
  Sequence playback = h.undo.Undo();
  EXPECT_FALSE(h.undo.CanUndo());
  EXPECT_EQ(Listed(h.undo.RedoMoves), std::vector<Move>{h.Of(-3)});
  EXPECT_TRUE(h.stepFrames.empty());

  h.Play(std::move(playback));
  ASSERT_EQ(h.stepFrames.size(), 3u);
  // Three counter-clockwise steps: each slot holds what was three slots on.
  EXPECT_EQ(h.ring.Colors(), (std::vector<int>{3, 4, 5, 6, 0, 1, 2}));
  for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(h.stepTimes[i] - h.stepTimes[i - 1], 0.05, 1.0 / 60 + 1e-6);
  EXPECT_EQ(h.finishedFrames.back(), h.stepFrames.back() + 1);
  for (const SlotScript* s : h.ring.slots()) EXPECT_EQ(s->Speed(), MoveExecutor::DEFAULT_MOVE_SPEED);
}

TEST(UndoManager, UndoThenRedoRestoresTheListsAndThePieces) {
  History h;
  const std::vector<TetraScript*> start = h.Pieces();
  // Two moves as a drag would leave them: made on the ring, then recorded.
  h.ring.chain().FullMoveClockwise(ChainScript::MOVE_SPEED, false);
  h.ring.chain().FullMoveClockwise(ChainScript::MOVE_SPEED, false);
  h.undo.RegisterMove(h.Of(2));
  const std::vector<TetraScript*> afterFirst = h.Pieces();
  h.ring.chain().FullMoveCounterClockwise(ChainScript::MOVE_SPEED, false);
  h.undo.RegisterMove(h.Of(-1));
  const std::vector<TetraScript*> afterSecond = h.Pieces();
  const std::vector<Move> undoList = Listed(h.undo.UndoMoves);

  h.Play(h.undo.Undo());
  EXPECT_EQ(h.Pieces(), afterFirst);
  h.Play(h.undo.Undo());
  EXPECT_EQ(h.Pieces(), start);
  EXPECT_FALSE(h.undo.CanUndo());
  EXPECT_EQ(Listed(h.undo.RedoMoves), (std::vector<Move>{h.Of(1), h.Of(-2)}));

  h.Play(h.undo.Redo());
  EXPECT_EQ(h.Pieces(), afterFirst);
  h.Play(h.undo.Redo());
  EXPECT_EQ(h.Pieces(), afterSecond);
  EXPECT_EQ(Listed(h.undo.UndoMoves), undoList);
  EXPECT_FALSE(h.undo.CanRedo());
}

TEST(UndoManager, UndoWithNothingRecordedChangesNothingAndStillFinishes) {
  // The board never offers it; should it come anyway, a waiting board is released.
  History h;
  h.Play(h.undo.Undo());
  h.Play(h.undo.Redo());
  EXPECT_TRUE(h.stepFrames.empty());
  EXPECT_FALSE(h.undo.CanUndo());
  EXPECT_FALSE(h.undo.CanRedo());
  EXPECT_EQ(h.ring.Colors(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// ---- through the board ------------------------------------------------------------

// A board in regular play (the tutorial is done) on a store the test can read.
class BoardUndo : public ::testing::Test {
 protected:
  BoardUndo() : store(MakeMemoryPreferenceStore()) {
    store->SetInt(BoardScript::TUTORIAL_KEY, 1);
    run = std::make_unique<BoardRun>("EasyScene", store.get());
  }
  BoardScript& board() { return run->board(); }
  std::string Stored() { return store->GetString(board().SaveKey()); }
  // The first chain whose pieces are not all of one colour.
  ChainScript* MixedChain() {
    for (ChainScript* c : board().Chains)
      for (const SlotScript* s : c->Slots)
        if (s->Tetra->ElementColor != c->Slots.front()->Tetra->ElementColor) return c;
    return nullptr;
  }
  // Plays the board's undo or redo to its end; every frame before the end
  // the store must still hold `before`.
  void PlayToEnd(void (BoardScript::*command)(), const std::string& before) {
    bool finished = false;
    std::string storedAtEnd;
    Event<>& end = board().GetUndoManager()->OnAnimationFinished;
    const Subscription watch = end.Subscribe([&] {
      if (!finished) storedAtEnd = Stored();
      finished = true;
    });
    (board().*command)();
    for (int i = 0; i < 600 && !finished; ++i) {
      EXPECT_EQ(Stored(), before) << "saved before the playback ended";
      run->Frames(1);
    }
    end.Unsubscribe(watch);
    ASSERT_TRUE(finished);
    EXPECT_EQ(storedAtEnd, board().ArrangementText());
  }

  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<BoardRun> run;
};

TEST_F(BoardUndo, UndoAndRedoSaveTheArrangementWhenThePlaybackEnds) {
  ASSERT_EQ(board().GetState(), BoardScript::State::Regular);
  ChainScript* chain = MixedChain();
  ASSERT_NE(chain, nullptr);
  const std::string solved = board().ArrangementText();

  // A drag's end, as the drag handler delivers it: the steps, the saved
  // arrangement, then the chain's report.
  chain->FullMoveClockwise(ChainScript::MOVE_SPEED, false);
  board().DragFinishedCallback();
  chain->OnMoveMade.Raise({chain, 1});
  const std::string moved = board().ArrangementText();
  ASSERT_NE(moved, solved);
  ASSERT_EQ(Stored(), moved);
  ASSERT_TRUE(board().GetUndoManager()->CanUndo());

  PlayToEnd(&BoardScript::Undo, moved);
  EXPECT_EQ(Stored(), solved);
  EXPECT_TRUE(board().IsSolved());
  // The playback's step was no drag: nothing new was recorded.
  EXPECT_FALSE(board().GetUndoManager()->CanUndo());
  EXPECT_EQ(Listed(board().GetUndoManager()->RedoMoves), (std::vector<Move>{Move{chain, -1}}));

  PlayToEnd(&BoardScript::Redo, solved);
  EXPECT_EQ(Stored(), moved);
  EXPECT_EQ(Listed(board().GetUndoManager()->UndoMoves), (std::vector<Move>{Move{chain, 1}}));
  EXPECT_FALSE(board().GetUndoManager()->CanRedo());
}

TEST_F(BoardUndo, NothingToUndoOrRedoDoesNothing) {
  // The board's fade-in is over by then, so only what the presses start counts.
  run->Frames(30);
  const size_t running = run->rt().Sequences().RunningCount();
  board().Undo();
  board().Redo();
  run->Frames(30);
  EXPECT_EQ(run->rt().Sequences().RunningCount(), running);
  EXPECT_FALSE(store->HasKey(board().SaveKey()));
}

}  // namespace
}  // namespace zorvane::testing
