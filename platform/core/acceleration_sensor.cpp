// The held sensor's reading.
#include "platform/core/acceleration_sensor.h"

#include <cmath>

namespace zorvane {

void HeldAccelerationSensor::Set(const glm::vec3& g) {
  for (int i = 0; i < 3; ++i) value_[i] = std::isfinite(g[i]) ? g[i] : 0.0f;
}

}  // namespace zorvane
