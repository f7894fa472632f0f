// The device's acceleration sensor, which the shake detector reads once a frame.
#pragma once

#include <glm/glm.hpp>

namespace zorvane {

class AccelerationSensor {
 public:
  virtual ~AccelerationSensor() = default;
  // In units of g, as phones report it, gravity included: a phone lying
  // face up on a table reads about (0, 0, -1).
  virtual glm::vec3 Acceleration() const = 0;
};

// Desktops and headless runs have no motion sensor. They read zero rather
// than a resting phone's gravity, so nothing there ever looks like a shake.
class ZeroAccelerationSensor final : public AccelerationSensor {
 public:
  glm::vec3 Acceleration() const override { return glm::vec3(0); }
};

// A reading that whoever drives the game sets (a test, a replay), held until
// it is set again. A component that is not finite reads as 0: a broken
// reading says nothing about the device's motion.
class HeldAccelerationSensor final : public AccelerationSensor {
 public:
  glm::vec3 Acceleration() const override { return value_; }
  void Set(const glm::vec3& g);

 private:
  glm::vec3 value_{0};
};

}  // namespace zorvane
