// The bloom flash: the scene's glow jumps to its peak and falls back to rest
// along an authored curve, once when the scene opens and again with every
// full solve pulse.
#pragma once

#include "platform/core/curve.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class PostProcessVolume;
struct BloomSettings;

class BloomScript final : public Component {
 public:
  static constexpr float MIN_BLOOM_VALUE = 0.3f;  // the glow at rest
  static constexpr float MAX_BLOOM_VALUE = 25.0f;  // the flash's peak
  // The peak with less motion asked for: a soft brightening, not a flash.
  static constexpr float GENTLE_BLOOM_VALUE = 1.5f;
  // The curve runs in the first half second; its end value holds until the flash is over.
  static constexpr double CURVE_SECONDS = 0.5;
  static constexpr double FLASH_SECONDS = 1.2;

  // ---- set in the scene -------------------------------------------------
  PostProcessVolume* Volume = nullptr;
  // Normalised time (0..1) to the share of the way from the peak down to rest.
  AnimationCurve Curve;
  const bool* ReducedMotion = nullptr;

  // Finds the glow to drive and opens the scene with a flash.
  void Created() override;
  // Restarts the flash from the peak.
  void PlayBloomEffect();
  void LateUpdate() override;

  // ---- read-outs ------------------------------------------------------------
  double StartTime() const { return startTime; }

 private:
  BloomSettings* bloomSettings = nullptr;
  double startTime = 0;
};

}  // namespace zorvane
