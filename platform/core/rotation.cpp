// Euler angles, look rotations and rotation interpolation.
#include "platform/core/rotation.h"

#include <algorithm>
#include <cmath>

namespace zorvane {

glm::quat EulerRotation(float xDegrees, float yDegrees, float zDegrees) {
  const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  return glm::angleAxis(glm::radians(yDegrees), y) * glm::angleAxis(glm::radians(xDegrees), x) *
         glm::angleAxis(glm::radians(zDegrees), z);
}

glm::vec3 EulerAngles(const glm::quat& q) {
  // With R = Ry Rx Rz, the matrix element m[2][1] (row 1 of column 2) is -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return glm::degrees(glm::vec3{x, y, z});
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  const float len = glm::length(axis);
  if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // `up` is along `forward`: any perpendicular will do; prefer keeping x.
    r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3{0, 1, 0} : glm::vec3{1, 0, 0}, f);
  }
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
  const glm::quat q{a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t};
  const float len = glm::length(q);
  return len > 1e-12f ? q / len : a;
}

float Repeat01(float x) { return x - std::floor(x); }

}  // namespace zorvane
