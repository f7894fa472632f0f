// Tells when the device is being shaken: a jolt that stands out from the
// low-passed acceleration starts a shake, and a tenth of a second without
// one ends it. It only raises its events.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/event.h"
#include "platform/core/game_time.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class ShakeScript final : public Component {
 public:
  // Per frame, the low-pass filter moves this share of the way to the reading.
  static constexpr float ACCELERATION_LERP_TIME = 1.0f / 60.0f;
  // Squared distance (g²) from the filtered acceleration above which the device counts as shaking.
  static constexpr float SHAKE_THRESHOLD = 4.0f;
  // How long after the last jolt the shake is over.
  static constexpr double SHAKE_STOP_DELAY = 0.1;

  Event<> OnShakeStart;
  Event<> OnShakeStop;

  // Reads the sensor once a frame, in the update pass.
  void Update() override;

  bool IsShaking() const { return isShaking; }
  const glm::vec3& LowPassAcceleration() const { return lowPassAccelerationValue; }

 private:
  glm::vec3 lowPassAccelerationValue{0};
  Nanos lastShakeTime = 0;  // game time, whole, so the delay ends on the frame it should
  bool isShaking = false;
};

}  // namespace zorvane
