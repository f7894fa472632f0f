// The cover's fade, one step a frame.
#include "features/fade_script.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/ui.h"

namespace zorvane {

void FadeScript::Created() {
  if (FadeImage) FadeImage->color = StartColor;
  Owner().StartSequence(Fade());
}

Sequence FadeScript::Fade() {
  Runtime& rt = GetRuntime();
  co_await WaitSeconds(HOLD_SECONDS);
  // Always from full, whatever the start colour's own alpha was.
  float alpha = 1;
  while (true) {
    alpha -= FADE_RATE * rt.DeltaTime();
    if (FadeImage) FadeImage->color.a = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha <= 0) break;
    co_await WaitFrame{};
  }
  done_ = true;
}

}  // namespace zorvane
