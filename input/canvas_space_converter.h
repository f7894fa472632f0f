// Maps screen pixels to the board canvas's space, in which slot input
// positions, chain anchors and drag lengths are measured.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/ui.h"

namespace zorvane {

class CanvasSpaceConverter {
 public:
  // The canvas rectangle is read on every conversion, so a resized canvas is
  // followed without telling the converter. nullptr: canvas units are pixels.
  explicit CanvasSpaceConverter(const UiRect* rect) : canvasRect(rect) {}

  // `screenPosition` in pixels from the screen's lower-left corner, y up.
  // The lower-left corner maps to (0, 0), the upper-right corner to the
  // canvas rectangle's scaled size; z is the canvas object's z.
  glm::vec3 ScreenSpaceToCanvasSpace(const glm::vec2& screenPosition) const;

  const UiRect* CanvasRect() const { return canvasRect; }

 private:
  const UiRect* canvasRect;
};

}  // namespace zorvane
