// What the touch surface knows of a board's layout, for the layout dump.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace zorvane {

class JsonWriter;
class Scene;
class SlotScript;

struct CanvasLayout {
  glm::vec2 size{0};   // canvas units
  glm::vec2 scale{1};  // the canvas rectangle's local scale
};

struct InputLayout {
  // The rectangle the touch surface converts screen points against.
  std::optional<CanvasLayout> canvas;
  // Each slot's place on the triangular grid [T, L, R], by slot id.
  std::map<int32_t, std::array<int32_t, 3>> tri;
};

// Reads the scene's canvas: the object named "Canvas", else the first
// canvas root, when it carries a layout rectangle. The grid coordinates of
// `slots` come from the board's touch surface.
InputLayout ReadInputLayout(const Scene& scene, const std::vector<SlotScript*>& slots);

// Writes `canvas` as {"size": [w, h], "scale": [x, y]}, or null.
void WriteInputLayout(JsonWriter& out, const InputLayout& layout);

}  // namespace zorvane
