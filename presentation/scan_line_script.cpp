// Placing and flickering a scan line.
#include "presentation/scan_line_script.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/ui.h"

namespace zorvane {

void ScanLineScript::Created() {
  if (ScanLineTransform) startHeight = ScanLineTransform->size.y;
}

void ScanLineScript::UpdateAnimation(float animationTime) {
  // Written as a comparison so that a progress that is not a number stays at the start.
  const float p = animationTime > 0 ? std::min(animationTime, 1.0f) : 0.0f;
  if (ScanLineTransform && LineStartTransform && LineEndTransform) {
    const glm::vec3 start = LineStartTransform->Position();
    const glm::vec3 end = LineEndTransform->Position();
    ScanLineTransform->Owner().SetPosition(start + (end - start) * p);
  }
  if (ScanLineTransform && ReducedMotion && *ReducedMotion) {
    ScanLineTransform->size.y = startHeight;
  } else if (ScanLineTransform) {
    Random& random = GetRuntime().Rand();
    ScanLineTransform->size.y = random.Range(MIN_HEIGHT_SHARE * startHeight, MAX_HEIGHT_SHARE * startHeight);
  }
  if (FillImage) FillImage->fillAmount = p;
}

}  // namespace zorvane
