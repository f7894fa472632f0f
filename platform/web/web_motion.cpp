// Converting the page's motion readings.
#include "platform/web/web_motion.h"

#include <cmath>

namespace zorvane {

glm::vec3 GravityFromMotion(double x, double y, double z) {
  auto g = [](double a) { return std::isfinite(a) ? static_cast<float>(-a / STANDARD_GRAVITY) : 0.0f; };
  return {g(x), g(y), g(z)};
}

}  // namespace zorvane
