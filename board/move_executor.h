// Plays a move back as a timed sequence of whole steps of its chain.
#pragma once

#include <functional>

#include "board/move.h"
#include "platform/core/sequence.h"

namespace zorvane {

class Runtime;

class MoveExecutor {
 public:
  static constexpr float DEFAULT_MOVE_SPEED = 7.3f;

  using FinishedCallback = std::function<void()>;

  explicit MoveExecutor(const Runtime& runtime) : runtime_(runtime) {}

  // Nothing happens until the returned sequence is started. Then one step is
  // made each time the accumulated frame time reaches a step's share of
  // `time` (the whole move's time when isTimeTotal), at most one per frame;
  // the callback comes one frame after the last step (at once for Count 0).
  Sequence ExecuteMove(Move move, float time, FinishedCallback onFinished, bool isTimeTotal, float moveSpeed,
                       bool tutorialAutoMove) const;

 private:
  const Runtime& runtime_;
};

}  // namespace zorvane
