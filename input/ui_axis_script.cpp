// Row indices from the corner and centre markers.
#include "input/ui_axis_script.h"

#include <cmath>

namespace zorvane {
namespace {
// A marker left unset sits at the canvas origin rather than crashing the board.
glm::vec3 At(const SceneObject* marker) { return marker ? marker->Position() : glm::vec3(0); }
}  // namespace

glm::vec3 UiAxisScript::Unit(const SceneObject* corner) const { return OriginDistanceFactor * (At(Origin) - At(corner)); }

VecTri UiAxisScript::GetVecTriFromCanvasPosition(const glm::vec3& p) const {
  return {ComputeValue(p - At(TopOrigin), Unit(TopOrigin)), ComputeValue(p - At(LeftOrigin), Unit(LeftOrigin)),
          ComputeValue(p - At(RightOrigin), Unit(RightOrigin))};
}

int32_t UiAxisScript::ComputeValue(const glm::vec3& vector, const glm::vec3& unit) const {
  const double q = static_cast<double>(glm::dot(vector, unit)) / static_cast<double>(glm::dot(unit, unit));
  const double row = std::floor(q);
  // Compared as doubles so that far-off or non-finite points never overflow
  // the integer; a point with no row at all (NaN: markers on top of each
  // other, or a non-finite touch) takes the first row.
  if (!(row >= MinValue)) return MinValue;
  if (row > MaxValue) return MaxValue;
  return static_cast<int32_t>(row);
}

float UiAxisScript::GetYFromT(int32_t t) const {
  return (static_cast<float>(t) + 0.5f) * Unit(TopOrigin).y + At(TopOrigin).y;
}

}  // namespace zorvane
