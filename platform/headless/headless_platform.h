// The headless back end: no window, no sound device, a fixed time step, a
// seeded random generator and a UTC clock that follows game time, so a run
// replays exactly. Tests, benchmarks and the --headless game stand on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/acceleration_sensor.h"
#include "platform/core/datetime.h"
#include "platform/core/display.h"
#include "platform/core/game_time.h"
#include "platform/core/haptics.h"
#include "platform/core/prefs.h"
#include "platform/core/runtime.h"

namespace zorvane {

// Haptic requests, kept with the game time they were made at.
class RecordingHaptics final : public Haptics {
 public:
  struct Entry {
    HapticKind kind;
    double time;
  };
  explicit RecordingHaptics(const FrameTime& time) : time_(time) {}
  void Request(HapticKind kind) override { entries_.push_back({kind, time_.Seconds()}); }
  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  const FrameTime& time_;
  std::vector<Entry> entries_;
};

// The UTC clock jumps by `by` from game time `at` on, as a device's does
// when its owner sets it.
struct UtcJump {
  Nanos at = 0;
  TimeSpan by;
};

// UTC time that starts at a fixed instant and moves with game time, to the
// tick, plus the jumps whose time has come.
class GameTimeUtcClock final : public UtcClock {
 public:
  GameTimeUtcClock(const FrameTime& time, DateTime start, std::vector<UtcJump> jumps = {})
      : time_(&time), start_(start), jumps_(std::move(jumps)) {}
  DateTime Now() const override {
    DateTime now = start_ + TimeSpan{time_->now / 100};
    for (const UtcJump& jump : jumps_)
      if (jump.at <= time_->now) now = now + jump.by;
    return now;
  }
  void Follow(const FrameTime& time) { time_ = &time; }

 private:
  const FrameTime* time_;
  DateTime start_;
  std::vector<UtcJump> jumps_;
};

struct HeadlessOptions {
  int framesPerSecond = 60;
  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // nullptr: an empty in-memory store. Otherwise the caller's, which must
  // outlive the platform.
  PreferenceStore* prefs = nullptr;
  // Where the UTC clock starts.
  DateTime utcStart = DateTime::FromParts(2026, 1, 1, 0, 0, 0);
  // Where the UTC clock jumps, in any order.
  std::vector<UtcJump> utcJumps;
  // The locale whose decimal separator the game writes numbers with; "C"
  // (a point) keeps every run alike on every machine; empty takes the one
  // the environment names. One that is not installed is logged and the
  // point is used.
  std::string locale = "C";
};

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(const HeadlessOptions& options = {});
  ~HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Runtime& GetRuntime() { return *runtime_; }
  PreferenceStore& Prefs() { return *prefs_; }
  RecordingHaptics& Haptic() { return *haptics_; }
  Display& GetDisplay() { return display_; }
  const FixedStepClock& Clock() const { return clock_; }
  // The runtime's acceleration sensor: zero until a test sets a reading.
  HeldAccelerationSensor& Accelerometer() { return accelerometer_; }

 private:
  FixedStepClock clock_;
  Display display_;
  std::unique_ptr<PreferenceStore> ownPrefs_;
  PreferenceStore* prefs_;
  HeldAccelerationSensor accelerometer_;
  // The clock and haptics read the runtime's time, which lives in the runtime;
  // they are made right after it.
  std::unique_ptr<GameTimeUtcClock> utc_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<RecordingHaptics> haptics_;
};

}  // namespace zorvane
