// The fan button's slide and fade.
#include "presentation/ui_button_script.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace zorvane {

void UiButtonScript::Created() {
  if (RectTransform) {
    expandedPosition = RectTransform->LocalPosition();
    RectTransform->SetLocalPosition({0, 0, 0});
  }
  activeTime = EndTime - StartTime;
  if (CanvasGroup) {
    CanvasGroup->interactable = false;
    CanvasGroup->alpha = 0;
  }
}

void UiButtonScript::Show() {
  direction = 1;
  if (CanvasGroup) CanvasGroup->interactable = true;
}

void UiButtonScript::Hide() {
  direction = -1;
  if (CanvasGroup) CanvasGroup->interactable = false;
}

void UiButtonScript::ExplicitLateUpdate() {
  const float dt = GetRuntime().DeltaTime();
  animationTime = std::clamp(animationTime + direction * dt / ANIMATION_DURATION, 0.0f, 1.0f);
  // A button authored with an empty range jumps at its start time rather than dividing by zero.
  const float t = activeTime > 0 ? std::clamp((animationTime - StartTime) / activeTime, 0.0f, 1.0f)
                                 : (animationTime >= StartTime ? 1.0f : 0.0f);
  const float a = Curve.Keys().empty() ? t : Curve(t);
  if (RectTransform) RectTransform->SetLocalPosition(expandedPosition * std::clamp(a, 0.0f, 1.0f));
  if (CanvasGroup) CanvasGroup->alpha = a;
}

}  // namespace zorvane
