// Step pacing of moves played back by the game (undo, redo, shuffle, tutorial).
#include "board/move_executor.h"

#include <cstdlib>

#include "board/chain_script.h"
#include "platform/core/runtime.h"

namespace zorvane {

Sequence MoveExecutor::ExecuteMove(Move move, float time, FinishedCallback onFinished, bool isTimeTotal,
                                   float moveSpeed, bool tutorialAutoMove) const {
  ChainScript* chain = move.Chain;
  const bool clockwise = move.Count >= 1;
  const int64_t targetMoves = std::llabs(static_cast<int64_t>(move.Count));
  int64_t movesMade = 0;
  float progress = 0;
  // A zero or negative time means "as fast as frames come": one step a frame.
  float rate = time > 0 ? 1.0f / time : 1e9f;
  if (isTimeTotal && time > 0) rate = static_cast<float>(targetMoves) / time;

  for (;;) {
    if (movesMade >= targetMoves || !chain) {
      if (onFinished) onFinished();
      co_return;
    }
    progress += runtime_.DeltaTime() * rate;
    if (progress >= 1) {
      if (clockwise)
        chain->FullMoveClockwise(moveSpeed, tutorialAutoMove);
      else
        chain->FullMoveCounterClockwise(moveSpeed, tutorialAutoMove);
      progress -= 1;
      ++movesMade;
    }
    co_await WaitFrame{};
  }
}

}  // namespace zorvane
