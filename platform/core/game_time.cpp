// Frame clocks and the frame pacer.
#include "platform/core/game_time.h"

#include <algorithm>
#include <thread>

namespace zorvane {

FixedStepClock::FixedStepClock(int framesPerSecond) : fps_(std::max(1, framesPerSecond)) {}

Nanos FixedStepClock::NextFrameTime(uint64_t framesRun) { return TimeOfFrame(framesRun); }

Nanos FixedStepClock::TimeOfFrame(uint64_t framesRun) const {
  // The first frame runs at time 0, the next at 1 / fps, and so on.
  const auto k = static_cast<Nanos>(framesRun);
  return (k * NANOS_PER_SECOND + fps_ / 2) / fps_;
}

Nanos RealClock::NextFrameTime(uint64_t) {
  const auto now = Steady::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return gameNow_;
  }
  const Nanos raw = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count();
  last_ = now;
  gameNow_ += std::clamp<Nanos>(raw, 0, MAX_DELTA);
  return gameNow_;
}

void FramePacer::Wait(int targetFps) {
  const auto now = Steady::now();
  if (targetFps <= 0) {
    started_ = false;
    return;
  }
  const auto period = std::chrono::nanoseconds(NANOS_PER_SECOND / targetFps);
  if (!started_) {
    started_ = true;
    next_ = now + period;
    return;
  }
  if (next_ > now) std::this_thread::sleep_until(next_);
  // If we fell far behind, start counting afresh instead of racing to catch up.
  next_ = std::max(next_ + period, Steady::now() - period);
}

}  // namespace zorvane
