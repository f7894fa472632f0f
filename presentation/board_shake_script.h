// The board's jitter while the player charges a shuffle.
#pragma once

#include "board/board_effects.h"
#include "platform/core/scene_object.h"

namespace zorvane {

// The shaken object rests at the world origin; the shake writes its world
// position on every tick, even at intensity 0, so nothing else may place it.
class BoardShakeScript final : public Component, public BoardShake {
 public:
  // How far (world units) the board moves from the origin at intensity 1.
  static constexpr float MAX_SHAKE_AMOUNT = 0.1f;

  // ---- set in the scene -------------------------------------------------
  SceneObject* Transform = nullptr;
  // With less motion asked for, the board stays at the origin however hard it is charged.
  const bool* ReducedMotion = nullptr;

  void SetShakeIntensity(float intensity, float lerpSpeed) override;
  // From the board's frame tick, before the grow.
  void ExplicitLateUpdate() override;

  // ---- read-outs ------------------------------------------------------------
  float ShakeIntensity() const { return shakeIntensity; }
  float TargetShakeIntensity() const { return targetShakeIntensity; }
  float LerpSpeed() const { return lerpSpeed; }

 private:
  float shakeIntensity = 0;
  float targetShakeIntensity = 0;
  float lerpSpeed = 1;
};

}  // namespace zorvane
