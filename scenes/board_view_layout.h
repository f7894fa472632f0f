// Keeps the board's touch surface over the board as the camera draws it: the
// canvas's size, the surface's rectangle over the drawn board, and the axis
// markers on the drawn corners; then has the surface recompute the slots'
// input positions. The camera itself is fitted by the ScalerScript, which
// calls Apply after every change it makes.
#pragma once

#include <glm/glm.hpp>

#include "input/ui_axis_script.h"
#include "input/ui_board_script.h"
#include "platform/core/camera.h"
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
  // How much room the touch surface takes around the triangle, as a share of
  // its width, so a drag that starts just off an edge slot still counts.
  float Margin = 0.08f;

  // Lays the canvas out for a screen of w x h pixels, seen through the
  // camera as it is now.
  void Apply(int screenWidth, int screenHeight);

 private:
  glm::vec3 CanvasOf(const glm::vec3& world, int w, int h) const;
};

}  // namespace zorvane
