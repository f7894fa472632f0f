// The shake detector's sensor in the browser: the page's devicemotion
// readings, gravity included, turned into g with the game's axes.
//
// Browsers report m/s² with a phone lying face up at about (0, 0, +9.8);
// the game reads g, face up at (0, 0, -1), so every axis turns round. Until a
// reading arrives (a desktop browser, motion access refused) it reads zero,
// as desktops do, so nothing looks like a shake.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/acceleration_sensor.h"

namespace zorvane {

inline constexpr double STANDARD_GRAVITY = 9.80665;  // m/s² in one g

// A component that is not finite (a browser that leaves it out) reads as 0.
glm::vec3 GravityFromMotion(double x, double y, double z);

class WebMotionSensor final : public AccelerationSensor {
 public:
  // Listens to devicemotion, and where the browser wants a permission for
  // it, asks on the first tap.
  WebMotionSensor();
  ~WebMotionSensor() override;
  WebMotionSensor(const WebMotionSensor&) = delete;
  WebMotionSensor& operator=(const WebMotionSensor&) = delete;

  glm::vec3 Acceleration() const override { return held_.Acceleration(); }
  // One reading of accelerationIncludingGravity, in m/s².
  void Report(double x, double y, double z) { held_.Set(GravityFromMotion(x, y, z)); }

 private:
  HeldAccelerationSensor held_;
  bool listening_ = false;
};

}  // namespace zorvane
