// The board triangle's three row axes on the canvas: which row of each axis
// a canvas point lies in, and where a horizontal row's centre line is.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "input/vec_tri.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class UiAxisScript final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  // Markers on the canvas at the triangle's corners and at its centre, where
  // all three axes point. Read at every call, so a moved canvas is followed.
  SceneObject* TopOrigin = nullptr;
  SceneObject* LeftOrigin = nullptr;
  SceneObject* RightOrigin = nullptr;
  SceneObject* Origin = nullptr;
  // One row's height along an axis, as a share of the corner-to-centre distance.
  float OriginDistanceFactor = 1;
  // Every row index is clamped to this range, on all three axes.
  int32_t MinValue = 0;
  int32_t MaxValue = 0;

  // The rows of canvas point `position` along the top, left and right axes.
  VecTri GetVecTriFromCanvasPosition(const glm::vec3& position) const;
  // How many lengths of `unit` the projection of `vector` on it spans,
  // rounded down and clamped to [MinValue, MaxValue].
  int32_t ComputeValue(const glm::vec3& vector, const glm::vec3& unit) const;
  // Canvas y of the centre line of horizontal row t.
  float GetYFromT(int32_t t) const;

 private:
  glm::vec3 Unit(const SceneObject* corner) const;
};

}  // namespace zorvane
