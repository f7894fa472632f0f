// The bloom flash's intensity over time.
#include "presentation/bloom_script.h"

#include <algorithm>

#include "platform/core/ease.h"
#include "platform/core/renderers.h"
#include "platform/core/runtime.h"

namespace zorvane {

void BloomScript::Created() {
  // A profile without bloom leaves the flash nothing to drive.
  bloomSettings = Volume ? Volume->GetBloom() : nullptr;
  startTime = GetRuntime().Now();
}

void BloomScript::PlayBloomEffect() { startTime = GetRuntime().Now(); }

void BloomScript::LateUpdate() {
  const double e = GetRuntime().Now() - startTime;
  // Past the flash the glow is left where the last frame of it set it, so
  // whatever else sets the glow is not fought every frame.
  if (e > FLASH_SECONDS || !bloomSettings) return;
  const auto x = static_cast<float>(std::clamp(e / CURVE_SECONDS, 0.0, 1.0));
  const float peak = ReducedMotion && *ReducedMotion ? GENTLE_BLOOM_VALUE : MAX_BLOOM_VALUE;
  bloomSettings->intensity = Lerp(peak, MIN_BLOOM_VALUE, std::clamp(Curve(x), 0.0f, 1.0f));
}

}  // namespace zorvane
