// The focus rings' pulse around their target and their fade after a stop.
#include "presentation/button_focus_script.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/ui.h"

namespace zorvane {

void ButtonFocusScript::Created() { fadeTimes.assign(Data.size(), 0.0f); }

void ButtonFocusScript::FocusButton(const SceneObject* target, float delay) {
  focusing = true;
  targetTransform = target;
  startTime = GetRuntime().Now() + delay;
}

void ButtonFocusScript::StopFocus() {
  focusing = false;
  stopTime = GetRuntime().Now() + 1.0;
}

void ButtonFocusScript::ExplicitLateUpdate() {
  // Rings added after creation start their cycle at its beginning.
  fadeTimes.resize(Data.size(), 0.0f);
  const double now = GetRuntime().Now();
  if (now < stopTime) AnimateDataFade();
  // A focus begun while a stop still fades runs last, so its values stand.
  if (focusing && now >= startTime) {
    if (RectTransform && targetTransform) RectTransform->SetPosition(targetTransform->Position());
    AnimateData();
  }
}

void ButtonFocusScript::AnimateData() {
  const double now = GetRuntime().Now();
  for (size_t i = 0; i < Data.size() && i < fadeTimes.size(); ++i) {
    const double x = now * ANIMATION_SPEED + Data[i].Phase;
    const auto t = static_cast<float>(x - std::floor(x));
    fadeTimes[i] = t;
    Show(Data[i], t);
  }
}

void ButtonFocusScript::AnimateDataFade() {
  const float step = GetRuntime().DeltaTime() * FADE_ANIMATION_SPEED;
  for (size_t i = 0; i < Data.size() && i < fadeTimes.size(); ++i) {
    const float f = std::clamp(fadeTimes[i] + step, 0.0f, 1.0f);
    fadeTimes[i] = f;
    Show(Data[i], f);
  }
}

void ButtonFocusScript::Show(const ButtonFocusData& ring, float t) const {
  if (ring.RectTransform) ring.RectTransform->SetLocalScale(glm::vec3((1 - t) * ANIMATION_SCALE + 0.9f));
  if (ring.Image) ring.Image->color = Color(1, 1, 1, ANIMATION_ALPHA * (1 - t));
}

}  // namespace zorvane
