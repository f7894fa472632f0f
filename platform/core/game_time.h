// Game time: how far the game has run and how long the last frame took.
//
// Time is kept in whole nanoseconds so that waits compare exactly: at 10
// frames a second, a 0.1 s wait ends on the very next frame, not one later
// because 0.1 added up ten times is not 1.
#pragma once

#include <chrono>
#include <cstdint>

namespace zorvane {

using Nanos = int64_t;

inline constexpr Nanos NANOS_PER_SECOND = 1'000'000'000;

constexpr Nanos SecondsToNanos(double s) {
  const double n = s * static_cast<double>(NANOS_PER_SECOND);
  return static_cast<Nanos>(n < 0 ? n - 0.5 : n + 0.5);
}
constexpr double NanosToSeconds(Nanos n) { return static_cast<double>(n) / NANOS_PER_SECOND; }

// The time of the frame being run.
struct FrameTime {
  Nanos now = 0;         // game time at the start of this frame
  Nanos delta = 0;       // duration of the last frame
  uint64_t frame = 0;    // 1 for the first frame run, 0 before any

  double Seconds() const { return NanosToSeconds(now); }
  float DeltaSeconds() const { return static_cast<float>(NanosToSeconds(delta)); }
};

// Where frame deltas come from.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The game time of the frame about to start, given how many frames have run.
  virtual Nanos NextFrameTime(uint64_t framesRun) = 0;
  // The frame delta the first frame reports, when there is no last frame.
  virtual Nanos FirstDelta() const { return NANOS_PER_SECOND / 60; }
};

// Headless runs: frame n lies at exactly n / fps seconds, so nothing drifts
// however long a replay runs.
class FixedStepClock final : public FrameClock {
 public:
  explicit FixedStepClock(int framesPerSecond);
  Nanos NextFrameTime(uint64_t framesRun) override;
  Nanos FirstDelta() const override { return TimeOfFrame(1); }
  Nanos TimeOfFrame(uint64_t framesRun) const;
  int FramesPerSecond() const { return fps_; }

 private:
  int fps_;
};

// Play: wall-clock time, with each frame's delta clamped so a stall (a
// debugger, a phone call, a slow disk) does not send the game leaping ahead.
class RealClock final : public FrameClock {
 public:
  static constexpr Nanos MAX_DELTA = NANOS_PER_SECOND / 4;

  Nanos NextFrameTime(uint64_t framesRun) override;

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point last_{};
  Nanos gameNow_ = 0;
  bool started_ = false;
};

// Sleeps so that frames start no more often than the target frame rate.
class FramePacer {
 public:
  // targetFps <= 0: no pacing.
  void Wait(int targetFps);

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point next_{};
  bool started_ = false;
};

}  // namespace zorvane
