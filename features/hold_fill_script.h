// The gauge of the shuffle button: it fills over FILL_DURATION while the
// button is held, then keeps the fill it reached and fades out.
#pragma once

#include "board/board_chrome.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

class HoldFillScript final : public Component, public ShuffleGauge {
 public:
  static constexpr double FILL_DURATION = 1.0;
  // Share of the remaining alpha lost per second once released.
  static constexpr float FADE_RATE = 7.0f;

  // ---- set in the scene -------------------------------------------------
  UiImage* Image = nullptr;        // its fill shows the progress
  UiGroup* CanvasGroup = nullptr;  // its alpha shows or hides the gauge

  void StartFill() override;
  void StopFill() override;
  // Once a frame, after the update pass.
  void LateUpdate() override;

  bool Filling() const { return filling; }

 private:
  void SetFill(double seconds);

  bool filling = false;
  double startTime = 0;
};

}  // namespace zorvane
