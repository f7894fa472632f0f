// The difficulty menu: slides in, turns its two choices upright half a
// second apart, and on a choice fades the screen to opaque and loads that
// board. The choice is made only by which board scene is loaded.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace zorvane {

class UiButton;
class UiImage;

enum class Difficulty { Easy = 0, Medium = 1, Hard = 2 };

class DifficultyScript final : public Component {
 public:
  static constexpr double STEP_SECONDS = 0.5;
  // From a choice to the cover starting to close, and from then to the load.
  static constexpr double FADE_DELAY = 0.1;
  static constexpr double LOAD_DELAY = 0.7;
  // Share of the way to its target each smoothed value goes per second.
  static constexpr float SMOOTHING_RATE = 8.0f;

  // ---- set in the scene -------------------------------------------------
  UiButton* EasyButton = nullptr;
  UiButton* HardButton = nullptr;
  SceneObject* EasyPivot = nullptr;
  SceneObject* HardPivot = nullptr;
  SceneObject* MenuPivot = nullptr;
  SceneObject* MoveTarget = nullptr;
  UiImage* FadeImage = nullptr;

  void Start() override;
  void LateUpdate() override;

  // The chosen board's scene name; empty while the player is still choosing.
  const std::string& Chosen() const { return chosen_; }

 private:
  Sequence MainAnimation();
  Sequence SceneLoad(std::string level);
  void Choose(const char* level);

  glm::quat easyTargetRotation_{1, 0, 0, 0};
  glm::quat hardTargetRotation_{1, 0, 0, 0};
  glm::vec3 menuTargetPosition_{0};
  float targetAlpha_ = 0;
  std::string chosen_;
};

}  // namespace zorvane
