// The chrome's visibility, its input gates and the tap cycle.
#include "presentation/ui_script.h"

#include <algorithm>

#include "input/ui_board_script.h"
#include "platform/core/runtime.h"
#include "presentation/button_focus_script.h"
#include "presentation/reference_menu_script.h"
#include "presentation/scan_script.h"
#include "presentation/sound_player.h"

namespace zorvane {

// Fades the chrome and gates its input from two independent sources: the show and hide calls, and
// the player's taps on a pair of triggers. Each source holds its own alpha factor, and the frame
// tick eases the group towards their product, so either one at 0 keeps it faded out. A change to a
// factor must reopen the activity window, or the tick stops before the fade gets anywhere. The
// remaining methods forward the tutorial's requests to the menu, the rings and the scan.
void UiScript::Created() {
  OpenActivityWindow();
  if (HideTrigger) HideTrigger->Add(UiEventType::PointerDown, [this](const PointerData&) { UiTapHide(); });
  if (ShowTrigger) ShowTrigger->Add(UiEventType::PointerDown, [this](const PointerData&) { UiTapShow(); });
  SetTriggers(true);
}

void UiScript::OpenActivityWindow() { activityWindow = GetRuntime().Now() + ACTIVITY_SECONDS; }

// At most one trigger is active at a time, so a press can only ask for the opposite of the current
// tap state.
void UiScript::SetTriggers(bool shown) {
  if (HideTrigger) HideTrigger->Owner().SetActive(shown);
  if (ShowTrigger) ShowTrigger->Owner().SetActive(!shown);
}

void UiScript::ExplicitLateUpdate() {
  // The menu and the rings tick before the window check, so they keep animating after the chrome's
  // own fade has gone idle.
  if (ReferenceMenuScript) ReferenceMenuScript->ExplicitLateUpdate();
  if (ButtonFocusScript) ButtonFocusScript->ExplicitLateUpdate();
  Runtime& rt = GetRuntime();
  // Outside the window the alpha is not written at all.
  if (rt.Now() > activityWindow || !CanvasGroup) return;
  // The clamp stops a long frame from overshooting: at 1 the alpha lands on its target. With t at
  // 0.25, a fade from 1 to 0 goes 0.75, then 0.5625.
  const float t = std::clamp(rt.DeltaTime() * ALPHA_RATE, 0.0f, 1.0f);
  CanvasGroup->alpha += (targetAlpha * targetAlphaTap - CanvasGroup->alpha) * t;
}

void UiScript::ShowUi() {
  targetAlpha = 1;
  OpenActivityWindow();
  uiTapEnabled = true;
  UpdateBaseUi();
}

void UiScript::HideUi() {
  targetAlpha = 0;
  OpenActivityWindow();
  uiTapEnabled = false;
  UpdateBaseUi();
}

void UiScript::EnableUi() {
  if (!CanvasGroup) return;
  CanvasGroup->interactable = true;
  CanvasGroup->blocksRaycasts = true;
}

void UiScript::DisableUi() {
  if (!CanvasGroup) return;
  CanvasGroup->interactable = false;
  CanvasGroup->blocksRaycasts = false;
}

void UiScript::FastEnableUi() {
  if (CanvasGroup) CanvasGroup->blocksRaycasts = true;
}

// Leaves interactable as it was, unlike DisableUi, so FastEnableUi alone does not undo a full
// disable.
void UiScript::FastDisableUi() {
  if (CanvasGroup) CanvasGroup->blocksRaycasts = false;
}

Event<>* UiScript::ReferenceClicked() {
  return ReferenceMenuScript ? &ReferenceMenuScript->OnReferenceClicked : nullptr;
}

void UiScript::UiTapHide() {
  // A blocked tap changes nothing, so the triggers, the alpha factor and the input gate stay in
  // step.
  if (uiTapBlocked) return;
  uiTapEnabled = false;
  targetAlphaTap = 0;
  OpenActivityWindow();
  if (AudioScript) AudioScript->PlaySfx(SfxType::MenuHide);
  SetTriggers(false);
  UpdateBaseUi();
}

void UiScript::UiTapShow() {
  if (uiTapBlocked) return;
  uiTapEnabled = true;
  targetAlphaTap = 1;
  OpenActivityWindow();
  SetTriggers(true);
  if (AudioScript) AudioScript->PlaySfx(SfxType::MenuShow);
  UpdateBaseUi();
}

void UiScript::UpdateBaseUi() {
  if (!UiCanvasGroup) return;
  UiCanvasGroup->blocksRaycasts = uiTapEnabled;
  UiCanvasGroup->interactable = uiTapEnabled;
}

void UiScript::UpdateScale(const glm::vec3& scale) {
  if (ScalerRect) ScalerRect->SetLocalScale(scale);
  if (UiBoardScript) UiBoardScript->UiResize();
}

// The tutorial needs the reference menu with its button, the scan, the rings and the shuffle button.
TutorialChrome* UiScript::Tutorial() {
  // The forwarding methods below dereference these pointers unchecked; this test is what lets a
  // holder of the returned interface call them.
  const bool complete =
      ReferenceMenuScript && ReferenceMenuScript->ReferenceButton && ScanScript && ButtonFocusScript && ShuffleButton;
  return complete ? this : nullptr;
}

void UiScript::SetReferenceInteractable(bool interactable) {
  ReferenceMenuScript->ReferenceButton->interactable = interactable;
}

Event<>& UiScript::OnReferenceClicked() { return ReferenceMenuScript->OnReferenceClicked; }
void UiScript::BlockUndo(bool blocked) { ReferenceMenuScript->BlockUndo(blocked); }
void UiScript::BlockRedo(bool blocked) { ReferenceMenuScript->BlockRedo(blocked); }
void UiScript::BlockSettings(bool blocked) { ReferenceMenuScript->BlockSettings(blocked); }
void UiScript::CloseReferenceMenu() { ReferenceMenuScript->Close(); }
void UiScript::ActivateReferenceMenu() { ReferenceMenuScript->Owner().SetActive(true); }
const SceneObject* UiScript::ReferenceTarget() const { return &ReferenceMenuScript->Owner(); }
const SceneObject* UiScript::ShuffleTarget() const { return &ShuffleButton->Owner(); }
void UiScript::FocusButton(const SceneObject* target, float delay) { ButtonFocusScript->FocusButton(target, delay); }
void UiScript::StopFocus() { ButtonFocusScript->StopFocus(); }
Sequence UiScript::ScanAnimation() { return ScanScript->Animation(); }
void UiScript::HideFakeReference() { ScanScript->HideFakeReference(); }

}  // namespace zorvane
