// One button of the reference menu's fan: it slides out of the reference
// button to its laid-out place, and back, along an authored curve, fading
// with the way it has come. StartTime and EndTime pick the part of the shared
// 0..1 animation over which this button moves, which staggers the fan.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/curve.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

class UiButtonScript final : public Component {
 public:
  // Seconds the animation parameter takes from 0 to 1.
  static constexpr float ANIMATION_DURATION = 0.3f;

  // ---- set in the scene -------------------------------------------------
  UiGroup* CanvasGroup = nullptr;
  SceneObject* RectTransform = nullptr;
  // The button's own progress (0..1) to its expansion (0: on the reference button, unseen; 1: in place).
  AnimationCurve Curve;
  float StartTime = 0;
  float EndTime = 1;

  // Captures the laid-out place and folds the button away, unseen and deaf.
  void Created() override;
  void Show();
  void Hide();
  // From the reference menu's tick.
  void ExplicitLateUpdate();

  // ---- read-outs ------------------------------------------------------------
  float Direction() const { return direction; }
  float AnimationTime() const { return animationTime; }
  const glm::vec3& ExpandedPosition() const { return expandedPosition; }

 private:
  float activeTime = 1;
  glm::vec3 expandedPosition{0};
  float direction = -1;
  float animationTime = 0;
};

}  // namespace zorvane
