// The start press, and the overlay's fade once the board has started.
#include "presentation/start_script.h"

#include "platform/core/ease.h"
#include "platform/core/haptics.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "presentation/button_focus_script.h"

namespace zorvane {

void StartScript::Start() {
  if (ButtonFocusScript) ButtonFocusScript->FocusButton(StartButtonTransform, 0);
  if (StartButton) StartButton->onClick.Subscribe([this] { StartClicked(); });
}

void StartScript::StartClicked() {
  // The board subscribes as it starts; a press nobody hears would leave the
  // player in front of a dead button, so say so loudly.
  if (!OnStart.HasSubscribers())
    LogError("start overlay: the start button was pressed but nothing listens to it; the board scene must "
             "subscribe its start handler");
  OnStart.Raise();
  if (ButtonFocusScript) ButtonFocusScript->StopFocus();
  HapticVibrate();
}

void StartScript::HapticVibrate() { Haptics::Instance().Request(HapticKind::Vibrate); }

void StartScript::Hide() {
  if (CanvasGroup) {
    CanvasGroup->blocksRaycasts = false;
    CanvasGroup->interactable = false;
  }
  Owner().StartSequence(HideSequence());
}

Sequence StartScript::HideSequence() {
  Runtime& rt = GetRuntime();
  const double t0 = rt.Now();
  while (rt.Now() - t0 < HIDE_SECONDS) {
    if (CanvasGroup) CanvasGroup->alpha = Ease(CanvasGroup->alpha, 0, rt.DeltaTime(), HIDE_RATE);
    co_await WaitEndOfFrame{};
  }
  Owner().SetActive(false);
}

}  // namespace zorvane
