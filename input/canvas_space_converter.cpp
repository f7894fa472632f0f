// Screen to canvas conversion.
#include "input/canvas_space_converter.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace zorvane {

glm::vec3 CanvasSpaceConverter::ScreenSpaceToCanvasSpace(const glm::vec2& s) const {
  if (!canvasRect) return {s.x, s.y, 0};
  const Display& display = canvasRect->GetRuntime().GetDisplay();
  // A zero-sized screen would divide by zero; one pixel is the display's own floor.
  const auto W = static_cast<float>(std::max(1, display.Width()));
  const auto H = static_cast<float>(std::max(1, display.Height()));
  const SceneObject& canvas = canvasRect->Owner();
  const glm::vec2 size = canvasRect->size;
  const glm::vec3& k = canvas.LocalScale();
  return {(size.x * k.x) * (s.x / W), (size.y * k.y) * (s.y / H), canvas.Position().z};
}

}  // namespace zorvane
