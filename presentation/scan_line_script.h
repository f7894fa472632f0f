// One flickering line of the scan: it runs from one end of its path to the
// other as its progress goes from 0 to 1, its height jittering on every
// update, and an optional image fills along with it.
#pragma once

#include "platform/core/scene_object.h"

namespace zorvane {

class UiImage;
class UiRect;

class ScanLineScript final : public Component {
 public:
  // The height's jitter on every update, as shares of the laid-out height.
  static constexpr float MIN_HEIGHT_SHARE = 0.8f;
  static constexpr float MAX_HEIGHT_SHARE = 1.2f;

  // ---- set in the scene -------------------------------------------------
  UiRect* ScanLineTransform = nullptr;  // the line's rectangle
  SceneObject* LineStartTransform = nullptr;
  SceneObject* LineEndTransform = nullptr;
  UiImage* FillImage = nullptr;  // optional
  // With less motion asked for, the line keeps its laid-out height: no flicker.
  const bool* ReducedMotion = nullptr;

  // Remembers the line's height as laid out.
  void Created() override;
  // Places the line at `animationTime` (0: its start, 1: its end; clamped)
  // along its path.
  void UpdateAnimation(float animationTime);

  // ---- read-outs ------------------------------------------------------------
  float StartHeight() const { return startHeight; }

 private:
  float startHeight = 0;
};

}  // namespace zorvane
