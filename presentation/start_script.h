// The start overlay: a cover over the board with one start button, ringed by
// the focus rings. A press tells the board to start; the board then hides the
// overlay, which stops taking touches at once, fades for a second and
// switches itself off. It is not shown again in the same scene.
#pragma once

#include "board/start_overlay.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace zorvane {

class ButtonFocusScript;
class UiButton;
class UiGroup;

class StartScript final : public Component, public StartOverlay {
 public:
  // How long the fade runs before the overlay switches off, whatever alpha it reached.
  static constexpr double HIDE_SECONDS = 1.0;
  // The fade's share of the remaining alpha per second.
  static constexpr float HIDE_RATE = 7.0f;

  // ---- set in the scene -------------------------------------------------
  UiGroup* CanvasGroup = nullptr;
  UiButton* StartButton = nullptr;
  const SceneObject* StartButtonTransform = nullptr;  // what the rings surround
  zorvane::ButtonFocusScript* ButtonFocusScript = nullptr;

  void Start() override;
  void StartClicked();
  void HapticVibrate();
  void Hide() override;

 private:
  Sequence HideSequence();
};

}  // namespace zorvane
