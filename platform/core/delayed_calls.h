// Delayed calls by name on a scene object ("LowerFrameRate", "StopBgm", ...),
// measured in game time, with cancel by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_time.h"

namespace zorvane {

class SceneObject;

class DelayedCalls {
 public:
  explicit DelayedCalls(const FrameTime& time) : time_(time) {}

  // Runs `call` once, in the first frame at or after now + seconds (never in
  // the frame it was scheduled in). Several calls of one name may be pending.
  void Schedule(const SceneObject* owner, std::string name, double seconds, std::function<void()> call);
  // Cancels every pending call of that name on that object.
  void Cancel(const SceneObject* owner, std::string_view name);
  void CancelAll(const SceneObject* owner);
  bool IsPending(const SceneObject* owner, std::string_view name) const;
  size_t PendingCount() const { return calls_.size(); }

  // Called by the frame loop once per frame, after the update pass. Due calls
  // run in the order of their due time, then of scheduling.
  void RunDue();

 private:
  struct Call {
    uint64_t id;
    const SceneObject* owner;
    std::string name;
    Nanos due;
    uint64_t frame;
    std::function<void()> call;
  };

  const FrameTime& time_;
  std::vector<Call> calls_;
  uint64_t lastId_ = 0;
};

}  // namespace zorvane
