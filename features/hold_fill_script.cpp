// The shuffle gauge's fill and fade.
#include "features/hold_fill_script.h"

#include <algorithm>

#include "platform/core/ease.h"
#include "platform/core/runtime.h"

namespace zorvane {

void HoldFillScript::StartFill() {
  if (Image) Image->fillAmount = 0;
  if (CanvasGroup) CanvasGroup->alpha = 1;
  filling = true;
  startTime = GetRuntime().Now();
}

void HoldFillScript::StopFill() {
  // A release without a hold (a press the folded button ignored) leaves the last fill alone.
  if (!filling) return;
  filling = false;
  SetFill(GetRuntime().Now() - startTime);
}

void HoldFillScript::LateUpdate() {
  Runtime& rt = GetRuntime();
  if (filling) {
    SetFill(rt.Now() - startTime);
  } else if (CanvasGroup) {
    CanvasGroup->alpha = Ease(CanvasGroup->alpha, 0, rt.DeltaTime(), FADE_RATE);
  }
}

void HoldFillScript::SetFill(double seconds) {
  if (Image) Image->fillAmount = static_cast<float>(std::clamp(seconds / FILL_DURATION, 0.0, 1.0));
}

}  // namespace zorvane
