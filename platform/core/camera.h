// The scene camera: orthographic, looking along its own +z with +y up on
// screen, as the renderer and the touch surface both see it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class Camera final : public Component {
 public:
  float orthographicSize = 5;  // half the view's height, in scene units
  float aspect = 9.0f / 16.0f;  // width / height; the back end keeps it to the screen's
  float nearClip = 0.1f;
  float farClip = 100;
  Color background{0.06f, 0.07f, 0.1f, 1};

  glm::mat4 View() const;
  // Maps the view box to OpenGL's clip cube.
  glm::mat4 Projection() const;
  // Pixels from the screen's lower-left corner; z is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const;
  // The scene point under a screen pixel at distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, int screenWidth, int screenHeight) const;
};

}  // namespace zorvane
