// Keeps the board's view and its touch surface in step with the screen: the
// camera's aspect and size, the canvas's size, the surface's rectangle over
// the drawn board, and the axis markers on the drawn corners; then has the
// surface recompute the slots' input positions.
#pragma once

#include <glm/glm.hpp>

#include "input/ui_axis_script.h"
#include "input/ui_board_script.h"
#include "platform/core/camera.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

class BoardViewLayout final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  Camera* MainCamera = nullptr;
  UiRect* CanvasRect = nullptr;
  UiRect* BoardRect = nullptr;
  UiAxisScript* AxisScript = nullptr;
  UiBoardScript* Surface = nullptr;
  // The board triangle in the scene.
  glm::vec3 TopCorner{0}, LeftCorner{0}, RightCorner{0}, Centre{0};
  // How much room to leave around the triangle, as a share of its width.
  float Margin = 0.08f;

  void Apply(int screenWidth, int screenHeight);

  void Start() override;
  void OnDestroy() override;

 private:
  glm::vec3 CanvasOf(const glm::vec3& world, int w, int h) const;
  Subscription resized_;
};

}  // namespace zorvane
