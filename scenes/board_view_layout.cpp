// Laying the touch surface over the drawn board.
#include "scenes/board_view_layout.h"

namespace zorvane {

// Projects the board's corners and centre through the camera onto the canvas, then places the axis
// markers and the touch rectangle there. Apply works everything out anew from the world points, so
// repeated calls add up no error. CanvasOf drops the depth, leaving its points at z 0.
glm::vec3 BoardViewLayout::CanvasOf(const glm::vec3& world, int w, int h) const {
  const glm::vec3 screen = MainCamera->WorldToScreenPoint(world, w, h);
  return glm::vec3(UiEventSystem::ScreenToCanvas({screen.x, screen.y}, w, h), 0);
}

void BoardViewLayout::Apply(int w, int h) {
  if (!MainCamera || w <= 0 || h <= 0) return;
  if (CanvasRect) {
    CanvasRect->size = UiEventSystem::CanvasSize(w, h);
    CanvasRect->pivot = {0, 0};
  }
  if (AxisScript) {
    if (AxisScript->TopOrigin) AxisScript->TopOrigin->SetPosition(CanvasOf(TopCorner, w, h));
    if (AxisScript->LeftOrigin) AxisScript->LeftOrigin->SetPosition(CanvasOf(LeftCorner, w, h));
    if (AxisScript->RightOrigin) AxisScript->RightOrigin->SetPosition(CanvasOf(RightCorner, w, h));
    if (AxisScript->Origin) AxisScript->Origin->SetPosition(CanvasOf(Centre, w, h));
  }
  if (BoardRect) {
    // The surface covers the triangle's bounding box and the margin around it.
    const glm::vec3 top = CanvasOf(TopCorner, w, h);
    const glm::vec3 left = CanvasOf(LeftCorner, w, h);
    const glm::vec3 right = CanvasOf(RightCorner, w, h);
    const glm::vec2 lo = glm::min(glm::min(glm::vec2(top), glm::vec2(left)), glm::vec2(right));
    const glm::vec2 hi = glm::max(glm::max(glm::vec2(top), glm::vec2(left)), glm::vec2(right));
    // Taken from the width alone and equal on all four sides: with a Margin of 0.1 and corners 800
    // apart it is 80, so width and height each grow by 160.
    const float pad = Margin * (hi.x - lo.x);
    BoardRect->pivot = {0.5f, 0.5f};
    BoardRect->size = hi - lo + glm::vec2(2 * pad);
    BoardRect->Owner().SetPosition(glm::vec3(0.5f * (lo + hi), 0));
    // What is anchored to the surface (the scan's path) follows it.
    for (SceneObject* child : BoardRect->Owner().Children())
      if (auto* rect = child->GetComponent<UiRect>(); rect && rect->HasAnchor()) rect->Layout();
  }
  // Comes last, so the surface is told only once canvas, markers and rectangle hold their new
  // values.
  if (Surface) Surface->UiResize();
}

}  // namespace zorvane
