// The undo history: the net move of every drag in regular play, played back
// in reverse (undo) or again (redo) through the move executor.
#pragma once

#include <list>

#include "board/move.h"
#include "board/move_executor.h"
#include "platform/core/event.h"
#include "platform/core/sequence.h"

namespace zorvane {

class SoundPlayer;

class UndoManager {
 public:
  static constexpr size_t MAX_CAPACITY = 5000;

  UndoManager(const MoveExecutor& executor, SoundPlayer* audioScript);

  Event<> OnAnimationFinished;
  std::list<Move> UndoMoves;  // oldest first
  std::list<Move> RedoMoves;  // oldest first, stored reversed

  void RegisterMove(const Move& move);
  // Both change the lists at once and return the playback to start. The
  // board offers them only when CanUndo / CanRedo.
  Sequence Undo();
  Sequence Redo();
  void Reset();
  bool CanUndo() const { return !UndoMoves.empty(); }
  bool CanRedo() const { return !RedoMoves.empty(); }
  static Move SwapMove(std::list<Move>& source, std::list<Move>& dest);

 private:
  Sequence Play(const Move& m);

  const MoveExecutor& executor;
  SoundPlayer* audioScript;
};

}  // namespace zorvane
