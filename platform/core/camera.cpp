// Orthographic projection both ways.
#include "platform/core/camera.h"

#include <algorithm>

namespace zorvane {

glm::mat4 Camera::View() const {
  // The camera looks along its +z with +x right and +y up; OpenGL's eye space
  // looks along -z, so only z flips. (The flip mirrors, so the renderer culls
  // the other winding.)
  const glm::mat4 toCamera = glm::inverse(Owner().LocalToWorld());
  const glm::mat4 flip(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, -1, 0), glm::vec4(0, 0, 0, 1));
  return flip * toCamera;
}

glm::mat4 Camera::Projection() const {
  const float h = std::max(orthographicSize, 1e-6f);
  const float w = h * std::max(aspect, 1e-6f);
  glm::mat4 p(1);
  p[0][0] = 1 / w;
  p[1][1] = 1 / h;
  p[2][2] = -2 / (farClip - nearClip);
  p[3][2] = -(farClip + nearClip) / (farClip - nearClip);
  return p;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const {
  const glm::vec3 local = Owner().InverseTransformPoint(world);
  // Undo the object's scale: a camera's view does not stretch with it.
  const glm::vec3 s = Owner().LossyScale();
  const glm::vec3 p = local * s;
  const float h = std::max(orthographicSize, 1e-6f);
  const float w = h * std::max(aspect, 1e-6f);
  return {(p.x / w + 1) * 0.5f * static_cast<float>(screenWidth), (p.y / h + 1) * 0.5f * static_cast<float>(screenHeight),
          p.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, int screenWidth, int screenHeight) const {
  const float h = std::max(orthographicSize, 1e-6f);
  const float w = h * std::max(aspect, 1e-6f);
  const glm::vec3 p{(screen.x / static_cast<float>(std::max(1, screenWidth)) * 2 - 1) * w,
                    (screen.y / static_cast<float>(std::max(1, screenHeight)) * 2 - 1) * h, screen.z};
  const glm::vec3 s = Owner().LossyScale();
  auto safe = [](float v) { return v != 0 ? v : 1.0f; };
  return Owner().TransformPoint({p.x / safe(s.x), p.y / safe(s.y), p.z / safe(s.z)});
}

}  // namespace zorvane
