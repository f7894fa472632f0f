// The chrome of the board screen: the command buttons, the reference menu
// that fans them out, and the areas that hide and show them at a tap. It owns
// the chrome's visibility (its group's alpha eases toward a target for a
// second after every change, then is left alone), its input gates, and the
// references to the command controls that the board binds.
#pragma once

#include <glm/glm.hpp>

#include "board/board_chrome.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

class ButtonFocusScript;
class ReferenceMenuScript;
class ScanScript;
class SoundPlayer;
class UiBoardScript;

class UiScript final : public Component, public BoardChrome, public TutorialChrome {
 public:
  // Share of the remaining way to the target alpha covered per second (clamped per frame).
  static constexpr float ALPHA_RATE = 14.0f;
  // How long after a change the alpha keeps easing.
  static constexpr double ACTIVITY_SECONDS = 1.0;

  // ---- set in the scene -------------------------------------------------
  UiEventTrigger* ShowTrigger = nullptr;  // a press on it shows the chrome; active while hidden
  UiEventTrigger* HideTrigger = nullptr;  // a press on it hides the chrome; active while shown
  UiGroup* CanvasGroup = nullptr;         // the whole chrome: visibility and input gate
  UiGroup* UiCanvasGroup = nullptr;       // the base controls, the part a tap hides
  SceneObject* ScalerRect = nullptr;
  zorvane::UiBoardScript* UiBoardScript = nullptr;
  zorvane::ReferenceMenuScript* ReferenceMenuScript = nullptr;
  zorvane::ScanScript* ScanScript = nullptr;  // held for the tutorial
  // The focus rings: the start overlay and the tutorial point with them, and only the chrome ticks them.
  zorvane::ButtonFocusScript* ButtonFocusScript = nullptr;
  // The command controls; the board binds its handlers to them.
  UiButton* ShuffleButton = nullptr;
  UiEventTrigger* ShuffleEventTrigger = nullptr;  // press and hold
  UiButton* ResetButton = nullptr;
  UiButton* UndoButton = nullptr;
  UiButton* RedoButton = nullptr;
  UiButton* SolveButton = nullptr;
  UiButton* SettingsButton = nullptr;
  SoundPlayer* AudioScript = nullptr;

  // Hooks the trigger areas up and starts shown.
  void Created() override;
  void ExplicitLateUpdate() override;
  void ShowUi() override;
  void HideUi() override;
  void EnableUi() override;
  void DisableUi() override;
  void FastEnableUi() override;
  void FastDisableUi() override;
  Event<>* ReferenceClicked() override;
  TutorialChrome* Tutorial() override;
  void UiTapBlock(bool blocked) override { uiTapBlocked = blocked; }
  void UiTapHide();
  void UiTapShow();
  void UpdateBaseUi();
  void UpdateScale(const glm::vec3& scale);

  // ---- what the tutorial does with the chrome ---------------------------------
  void SetReferenceInteractable(bool interactable) override;
  Event<>& OnReferenceClicked() override;
  void BlockUndo(bool blocked) override;
  void BlockRedo(bool blocked) override;
  void BlockSettings(bool blocked) override;
  void CloseReferenceMenu() override;
  void ActivateReferenceMenu() override;
  const SceneObject* ReferenceTarget() const override;
  const SceneObject* ShuffleTarget() const override;
  void FocusButton(const SceneObject* target, float delay) override;
  void StopFocus() override;
  Sequence ScanAnimation() override;
  void HideFakeReference() override;

  // ---- read-outs ------------------------------------------------------------
  double ActivityWindow() const { return activityWindow; }
  float TargetAlpha() const { return targetAlpha; }
  float TargetAlphaTap() const { return targetAlphaTap; }
  bool UiTapEnabled() const { return uiTapEnabled; }
  bool UiTapBlocked() const { return uiTapBlocked; }

 private:
  void OpenActivityWindow();
  void SetTriggers(bool shown);

  double activityWindow = 0;
  float targetAlpha = 1;
  float targetAlphaTap = 1;
  bool uiTapEnabled = true;
  bool uiTapBlocked = false;
};

}  // namespace zorvane
