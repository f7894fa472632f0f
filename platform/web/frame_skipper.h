// Pacing the browser's animation frames to the game's target frame rate.
//
// The browser calls once per screen refresh (60, 90, 120 times a second);
// the game runs on those calls that fall due and skips the rest, so a 30 fps
// target on a 60 Hz screen runs every other call. It never waits.
#pragma once

namespace zorvane {

class FrameSkipper {
 public:
  // A call this much before its turn still runs: the browser's timestamps
  // jitter around the refresh they stand for.
  static constexpr double EARLY_MS = 2.5;

  // Whether the animation frame at `nowMs` runs the game; targetFps <= 0:
  // every one does.
  bool Due(double nowMs, int targetFps) {
    if (targetFps <= 0) {
      started_ = false;
      return true;
    }
    const double period = 1000.0 / targetFps;
    if (started_ && nowMs + EARLY_MS < next_) return false;
    // After a pause (the page was hidden) the turns start again from now.
    next_ = started_ && nowMs - next_ < period ? next_ + period : nowMs + period;
    started_ = true;
    return true;
  }

 private:
  double next_ = 0;
  bool started_ = false;
};

}  // namespace zorvane
