// Fitting the board to the screen.
#include "scenes/board_view_layout.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace zorvane {

glm::vec3 BoardViewLayout::CanvasOf(const glm::vec3& world, int w, int h) const {
  const glm::vec3 screen = MainCamera->WorldToScreenPoint(world, w, h);
  return glm::vec3(UiEventSystem::ScreenToCanvas({screen.x, screen.y}, w, h), 0);
}

void BoardViewLayout::Apply(int w, int h) {
  if (!MainCamera || w <= 0 || h <= 0) return;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  MainCamera->aspect = aspect;
  // Fit the triangle's width with a margin; on wide screens its height binds.
  const float width = glm::distance(LeftCorner, RightCorner) * (1 + 2 * Margin);
  const float height = glm::distance(TopCorner, 0.5f * (LeftCorner + RightCorner)) * (1 + 2 * Margin);
  MainCamera->orthographicSize = std::max(0.5f * width / aspect, 0.5f * height);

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
    const float pad = Margin * (hi.x - lo.x);
    BoardRect->pivot = {0.5f, 0.5f};
    BoardRect->size = hi - lo + glm::vec2(2 * pad);
    BoardRect->Owner().SetPosition(glm::vec3(0.5f * (lo + hi), 0));
  }
  if (Surface) Surface->UiResize();
}

void BoardViewLayout::Start() {
  Display& display = GetRuntime().GetDisplay();
  Apply(display.Width(), display.Height());
  resized_ = display.OnResolutionChanged.Subscribe([this](int w, int h) { Apply(w, h); });
}

void BoardViewLayout::OnDestroy() {
  // The display outlives the scene.
  GetRuntime().GetDisplay().OnResolutionChanged.Unsubscribe(resized_);
}

}  // namespace zorvane
