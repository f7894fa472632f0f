// The runtime: the services a running game stands on, and the frame loop.
//
// One frame, in order:
//   1. time advances (game time and frame delta)
//   2. OnFrameBegin: the back end delivers input here
//   3. components added since the last frame are created, and those that
//      have not started yet start; the update pass
//   4. due delayed calls run; sequences waiting for a frame, for seconds,
//      for another sequence or for a load resume
//   5. the late pass ("after the update pass")
//   6. OnRender: the back end draws
//   7. end of frame: sequences waiting for the end of the frame resume;
//      destroyed objects go; scene loads take effect (the new scene's
//      components are created)
//   8. the preference store catches up on writes it had to hold
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/acceleration_sensor.h"
#include "platform/core/decimal_text.h"
#include "platform/core/delayed_calls.h"
#include "platform/core/display.h"
#include "platform/core/event.h"
#include "platform/core/game_time.h"
#include "platform/core/keyboard.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/core/store_claim.h"

namespace zorvane {

class PreferenceStore;
class UtcClock;

class Runtime {
 public:
  // The services are the caller's and must outlive the runtime.
  Runtime(FrameClock& clock, PreferenceStore& prefs, UtcClock& utc, Display& display, uint64_t seed);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const FrameTime& Time() const { return time_; }
  // Game time of this frame in seconds, and the last frame's duration.
  double Now() const { return time_.Seconds(); }
  float DeltaTime() const { return time_.DeltaSeconds(); }
  uint64_t FrameCount() const { return time_.frame; }

  SequenceScheduler& Sequences() { return sequences_; }
  DelayedCalls& Delayed() { return delayed_; }
  SceneManager& Scenes() { return scenes_; }
  PreferenceStore& Prefs() { return prefs_; }
  Random& Rand() { return random_; }
  UtcClock& Utc() { return utc_; }
  Display& GetDisplay() { return display_; }

  // The device's acceleration sensor: one that reads zero unless the back
  // end sets its own. nullptr puts the zero one back; the back end keeps
  // ownership, and a sensor it sets must outlive the runtime or be unset.
  const AccelerationSensor& Accelerometer() const { return *accelerometer_; }
  void SetAccelerometer(const AccelerationSensor* sensor) { accelerometer_ = sensor ? sensor : &zeroSensor_; }

  // The decimal separator of the player's locale, which the back end reads
  // once at start-up; "." until it does. One a number cannot be written
  // with (empty, or holding a digit) is taken as ".".
  const std::string& DecimalSeparator() const { return decimalSeparator_; }
  void SetDecimalSeparator(std::string_view separator);

  // The keys the back end delivers, at the start of a frame as pointer input is.
  Keyboard& Keys() { return keys_; }

  // Whether this game plays on its store or another game does: the game's
  // alone unless the back end shares it (StoreClaim::Share).
  StoreClaim& Claim() { return claim_; }

  void RunFrame();
  // Runs frames until `seconds` of game time have passed.
  void RunFor(double seconds);

  Event<> OnFrameBegin;
  Event<> OnRender;

 private:
  FrameClock& clock_;
  PreferenceStore& prefs_;
  UtcClock& utc_;
  Display& display_;
  Random random_;
  ZeroAccelerationSensor zeroSensor_;
  const AccelerationSensor* accelerometer_ = &zeroSensor_;
  std::string decimalSeparator_{DEFAULT_DECIMAL_SEPARATOR};
  FrameTime time_;
  uint64_t framesRun_ = 0;
  Keyboard keys_;
  // Before the scenes, which show it.
  StoreClaim claim_;
  SequenceScheduler sequences_{time_};
  DelayedCalls delayed_{time_};
  // Last, so scenes are unloaded while the scheduler and calls still exist.
  SceneManager scenes_{*this};
};

}  // namespace zorvane
