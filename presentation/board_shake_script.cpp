// The shake: an eased intensity times two wobbling sines of game time.
#include "presentation/board_shake_script.h"

#include <cmath>

#include "platform/core/ease.h"
#include "platform/core/runtime.h"

namespace zorvane {

void BoardShakeScript::SetShakeIntensity(float intensity, float speed) {
  targetShakeIntensity = intensity;
  lerpSpeed = speed;
  if (speed == 0) shakeIntensity = intensity;
}

void BoardShakeScript::ExplicitLateUpdate() {
  Runtime& rt = GetRuntime();
  shakeIntensity = Ease(shakeIntensity, targetShakeIntensity, rt.DeltaTime(), lerpSpeed);
  if (!Transform) return;
  if (ReducedMotion && *ReducedMotion) {
    Transform->SetPosition(glm::vec3(0));
    return;
  }
  // Two slightly drifting frequencies per axis, so the jitter never settles into a visible loop.
  const double t = rt.Now();
  const auto x = static_cast<float>(std::sin(7.0 * t * (10.0 + 0.25 * std::sin(t))));
  const auto z = static_cast<float>(std::cos(6.0 * t * (10.0 + 0.25 * std::cos(t))));
  Transform->SetPosition(glm::vec3(x, 0, z) * (MAX_SHAKE_AMOUNT * shakeIntensity));
}

}  // namespace zorvane
