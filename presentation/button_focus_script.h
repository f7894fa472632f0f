// The focus rings: a pointer made of rings that follow a target rectangle,
// swell and contract around it in turn, and run out their last cycle quickly
// when told to stop. The start button wears them; the tutorial points with
// them too. Only the chrome's frame update ticks them.
#pragma once

#include <vector>

#include "platform/core/scene_object.h"

namespace zorvane {

class UiText;

// One ring: the glyph it is drawn with (its colour is written), its
// rectangle (its local scale is written), and where in the cycle it runs,
// so that rings of different phases follow each other.
struct ButtonFocusData {
  UiText* Image = nullptr;
  SceneObject* RectTransform = nullptr;
  float Phase = 0;
};

class ButtonFocusScript final : public Component {
 public:
  static constexpr float ANIMATION_SPEED = 0.5f;       // cycles per second
  static constexpr float FADE_ANIMATION_SPEED = 4.0f;  // a stopped ring's cycle, per second
  static constexpr float ANIMATION_SCALE = 0.6f;       // a cycle contracts from 1.5 to 0.9
  static constexpr float ANIMATION_ALPHA = 1.0f;       // a ring's alpha at the start of its cycle

  // ---- set in the scene -------------------------------------------------
  SceneObject* RectTransform = nullptr;  // the rings' container; it moves onto the target
  std::vector<ButtonFocusData> Data;

  void Created() override;

  // The rings pulse around `target` from `delay` seconds on; replaces any target.
  void FocusButton(const SceneObject* target, float delay);
  // The rings finish their cycle within a quarter of a second and stay invisible.
  void StopFocus();
  void ExplicitLateUpdate();
  void AnimateData();
  void AnimateDataFade();

  // ---- read-outs ------------------------------------------------------------
  bool Focusing() const { return focusing; }
  const SceneObject* Target() const { return targetTransform; }
  const std::vector<float>& FadeTimes() const { return fadeTimes; }

 private:
  // One ring at cycle position t: 1.5 times its size and opaque at 0, 0.9 times and clear at 1.
  void Show(const ButtonFocusData& ring, float t) const;

  const SceneObject* targetTransform = nullptr;
  bool focusing = false;
  std::vector<float> fadeTimes;
  double startTime = 0;
  double stopTime = 0;
};

}  // namespace zorvane
