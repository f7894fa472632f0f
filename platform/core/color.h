// RGBA colours and the hexcone HSV model.
#pragma once

#include <glm/glm.hpp>

namespace zorvane {

using Color = glm::vec4;  // r, g, b, a in [0, 1]

// Hue, saturation and value, each in [0, 1] (hue 1 is red again).
struct Hsv {
  float h = 0, s = 0, v = 0;
};

Hsv RgbToHsv(const Color& rgb);
// Alpha is 1.
Color HsvToRgb(const Hsv& hsv);

}  // namespace zorvane
