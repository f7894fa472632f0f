// The shake detector's filter and its two events.
#include "features/shake_script.h"

#include "platform/core/ease.h"
#include "platform/core/runtime.h"

namespace zorvane {

// Compares each reading with a slowly following average; every jolt renews the stop delay, and the
// flag changes before its event is raised, so handlers calling IsShaking see the new state.
void ShakeScript::Update() {
  Runtime& rt = GetRuntime();
  const glm::vec3 a = rt.Accelerometer().Acceleration();
  lowPassAccelerationValue = Lerp(lowPassAccelerationValue, a, ACCELERATION_LERP_TIME);
  const glm::vec3 d = a - lowPassAccelerationValue;
  // Both sides are squared, so the limit is 2 g: a difference of 2.1 g gives 4.41 and counts.
  if (glm::dot(d, d) > SHAKE_THRESHOLD) {
    lastShakeTime = rt.Time().now;
    if (!isShaking) {
      isShaking = true;
      OnShakeStart.Raise();
    }
  } else if (isShaking && rt.Time().now - lastShakeTime >= SecondsToNanos(SHAKE_STOP_DELAY)) {
    isShaking = false;
    OnShakeStop.Raise();
  }
}

}  // namespace zorvane
